/*
 * Builds a cursor file in memory, byte by byte. encodeCursor first turns the image into palette
 * indices, which settles whether its colours fit, and then writes the directory, bitmap header,
 * palette, colour rows and mask rows in that order. The sizes in the headers are worked out
 * beforehand from the same row widths the pixel loops use, so a change to the layout has to be
 * carried into those sums as well.
 */
#include "curwriter.h"

#include <QList>

namespace {

// Low byte first; bits above the low 16 are dropped.
void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void putDword(QByteArray &out, quint32 value)
{
    putWord(out, int(value & 0xFFFF));
    putWord(out, int(value >> 16));
}

bool opaque(QRgb pixel)
{
    return qAlpha(pixel) >= 128;
}

// Bitmap rows are padded to whole 32-bit words.
int rowBytes(int width, int bitsPerPixel)
{
    // Width 33 at 4 bits is 132 bits: (132 + 31) / 32 = 5 words, so 20 bytes.
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

} // namespace

QByteArray encodeCursor(const QImage &source, QPoint hotSpot)
{
    if (source.isNull() || source.width() > 256 || source.height() > 256)
        return {};
    // The rectangle ends at width - 1 and height - 1, so a hot spot equal to the width or height
    // is refused.
    const QRect bounds(QPoint(0, 0), source.size());
    if (!bounds.contains(hotSpot))
        return {};
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();

    // Index 0 is black: transparent pixels store it, so that AND 1 / XOR 0 shows the screen.
    QList<QRgb> palette{qRgb(0, 0, 0)};
    QList<quint8> indices(qsizetype(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!opaque(pixel))
                continue;
            // Alpha is dropped here, so pixels that differ in alpha alone share one palette entry.
            const QRgb colour = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
            qsizetype index = palette.indexOf(colour);
            if (index < 0) {
                if (palette.size() == 16)
                    return {};
                palette.append(colour);
                index = palette.size() - 1;
            }
            indices[qsizetype(y) * w + x] = quint8(index);
        }
    }
    // The header declares 16 colours and resourceSize counts 16 * 4 bytes for them, so unused
    // entries must still be written.
    while (palette.size() < 16)
        palette.append(qRgb(0, 0, 0));

    const int xorRow = rowBytes(w, 4);
    const int andRow = rowBytes(w, 1);
    const quint32 headerSize = 40;
    // For 32 x 32 the rows take 16 and 4 bytes, giving 640 here and 40 + 64 + 640 = 744 for the
    // whole resource.
    const quint32 imageSize = quint32(xorRow + andRow) * quint32(h);
    const quint32 resourceSize = headerSize + 16 * 4 + imageSize;
    const quint32 offset = 6 + 16;

    QByteArray out;
    putWord(out, 0); // reserved
    putWord(out, 2); // resource type: cursor
    putWord(out, 1); // one picture
    // Directory entry; 256 is written as 0.
    out.append(char(w & 0xFF));
    out.append(char(h & 0xFF));
    out.append(char(16)); // colours
    out.append(char(0));
    // A cursor's entry holds the hot spot in these two words, where an icon's holds planes and bit
    // depth.
    putWord(out, hotSpot.x());
    putWord(out, hotSpot.y());
    putDword(out, resourceSize);
    putDword(out, offset);

    // The picture: a bitmap header whose height counts the colour rows and the mask rows.
    putDword(out, headerSize);
    putDword(out, quint32(w));
    putDword(out, quint32(h * 2));
    putWord(out, 1);  // planes
    putWord(out, 4);  // bits per pixel
    putDword(out, 0); // no compression
    putDword(out, imageSize);
    putDword(out, 0);
    putDword(out, 0);
    putDword(out, 16); // colours used
    putDword(out, 0);
    for (QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }

    // Both bitmaps are stored bottom row first.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(xorRow, 0);
        for (int x = 0; x < w; ++x) {
            const quint8 index = indices[qsizetype(y) * w + x];
            // Two pixels share a byte, the left one in the high half: x = 4 and x = 5 both go to
            // byte 2.
            row[x / 2] = char(quint8(row[x / 2]) | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(andRow, 0);
        for (int x = 0; x < w; ++x) {
            // A set bit means transparent, leftmost pixel highest: x = 10 sets 0x20 in byte 1.
            if (!opaque(image.pixel(x, y)))
                row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}
