#pragma once

#include <QByteArray>
#include <QImage>

// Encodes an 8-bit indexed image as a single-frame GIF89a file. The first colour table entry whose
// alpha is zero becomes the transparent colour. Returns an empty array for an image that cannot be
// stored: not Format_Indexed8, empty, wider or higher than 65535, more than 256 colours, or a
// pixel whose index lies outside the colour table.
QByteArray encodeGif(const QImage &image);

// The LZW code stream of GIF for the given pixel indices (without the sub-block framing), as a
// separate step so that it can be checked on its own.
QByteArray gifLzwCompress(const QByteArray &indices, int minCodeSize);
