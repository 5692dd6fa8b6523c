#pragma once

#include <QByteArray>
#include <QImage>

// Reduces a picture to at most maxColours colours: the most frequent colours form the palette and
// every other colour takes its nearest entry (no dithering, which would break up the runs).
// Transparent pixels are laid over white first. The result is Format_Indexed8.
QImage quantiseToPalette(const QImage &image, int maxColours = 256);

// A Windows bitmap file of an indexed picture: 8 bits per pixel, BI_RLE8 compression, rows
// bottom-up, the palette trimmed to the colours it holds.
QByteArray encodeRle8Bitmap(const QImage &indexed);
// Both steps at once, as the lesson and overview pictures are stored.
QByteArray rle8BitmapFrom(const QImage &image);
