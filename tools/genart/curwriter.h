#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

// Encodes an image as a Windows cursor file (.cur) with one 16-colour (4 bits per pixel) picture
// and an AND mask: pixels with alpha below 128 are transparent, all others opaque in their colour.
// Returns an empty array when the image is empty, larger than 256 x 256, has more than 16 distinct
// opaque colours, or the hot spot lies outside it.
QByteArray encodeCursor(const QImage &image, QPoint hotSpot);
