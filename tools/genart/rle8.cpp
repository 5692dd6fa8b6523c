/*
 * Turns a picture into a run-length compressed Windows bitmap in two steps. quantiseToPalette
 * flattens transparency, counts the colours and maps each pixel to a palette index;
 * encodeRle8Bitmap then packs those indices row by row and puts the headers and palette in front.
 * The second step accepts only Format_Indexed8, which the first one produces. The same pixels give
 * the same bytes, because the palette order is fully sorted.
 */
#include "rle8.h"

#include "common/littleendian.h"

#include <QHash>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kMaxRun = 255;
constexpr int kMinAbsolute = 3; // counts 0, 1 and 2 are the escape codes

int distance(QRgb a, QRgb b)
{
    // Weighted towards green as the eye is; enough to pick a sensible neighbour.
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    // The largest possible result is 9 * 255 * 255 = 585225, so an int cannot overflow.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Both values must fit in a byte, since the casts would silently cut off anything above 255.
void putPair(QByteArray &out, int first, int second)
{
    out.append(char(first));
    out.append(char(second));
}

// Length of the run of equal pixels starting at x, at most kMaxRun.
int runAt(const uchar *row, int x, int width)
{
    int end = x + 1;
    while (end < width && end - x < kMaxRun && row[end] == row[x])
        ++end;
    return end - x;
}

// Writes one row as count and value pairs, or as literal stretches where neighbours differ. The
// row 5 5 5 7 8 9 9 becomes 03 05, 01 07, 01 08, 02 09, while the three lone pixels 1 2 3 become
// 00 03 01 02 03 00. The caller adds the end-of-line code.
void encodeRow(QByteArray &out, const uchar *row, int width)
{
    int x = 0;
    while (x < width) {
        const int run = runAt(row, x, width);
        if (run >= 2) {
            putPair(out, run, row[x]);
            x += run;
            continue;
        }
        // Gather differing pixels until a run of two or more begins.
        int end = x + 1;
        // The limit of 255 keeps the literal count within its single byte; a longer stretch
        // continues in the next pass of the outer loop.
        while (end < width && end - x < kMaxRun && runAt(row, end, width) < 2)
            ++end;
        const int count = end - x;
        // One or two lone pixels go out as runs of length 1, because a literal count of 2 would be
        // read as a move of the drawing position.
        if (count < kMinAbsolute) {
            for (int i = x; i < end; ++i)
                putPair(out, 1, row[i]);
        } else {
            putPair(out, 0, count);
            out.append(reinterpret_cast<const char *>(row + x), count);
            if (count % 2)
                out.append('\0'); // absolute runs end on a 16-bit boundary
        }
        x = end;
    }
}

} // namespace

QImage quantiseToPalette(const QImage &image, int maxColours)
{
    Q_ASSERT(maxColours >= 1 && maxColours <= 256);
    QImage rgb(image.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < source.height(); ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            QRgb *out = reinterpret_cast<QRgb *>(rgb.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                // Premultiplied channels never exceed alpha, so the sums stay within 255. Red at
                // alpha 128 is stored as 128, 0, 0 and becomes 255, 127, 127.
                const int a = qAlpha(in[x]);
                // Premultiplied colour over white: c + (255 - a).
                out[x] =
                    qRgb(qRed(in[x]) + 255 - a, qGreen(in[x]) + 255 - a, qBlue(in[x]) + 255 - a);
            }
        }
    }

    QHash<QRgb, qsizetype> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xff000000];
    }
    QList<std::pair<qsizetype, QRgb>> byFrequency;
    byFrequency.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byFrequency.append({it.value(), it.key()});
    // Most frequent first; equal counts by colour value, so the result never depends on hashing.
    std::sort(byFrequency.begin(), byFrequency.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });

    // With at most 256 entries the indices run from 0 to 255 and fit the uchar values of indexOf.
    const int paletteSize = int(std::min<qsizetype>(byFrequency.size(), maxColours));
    QList<QRgb> palette;
    QHash<QRgb, uchar> indexOf;
    for (int i = 0; i < paletteSize; ++i) {
        palette.append(byFrequency[i].second);
        indexOf.insert(byFrequency[i].second, uchar(i));
    }
    // Colours that missed the palette are matched once each here, not once per pixel. The strict
    // comparison below gives a tie to the earlier entry, which is the more frequent colour.
    for (qsizetype i = paletteSize; i < byFrequency.size(); ++i) {
        const QRgb colour = byFrequency[i].second;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int p = 0; p < paletteSize; ++p) {
            const int d = distance(colour, palette[p]);
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        indexOf.insert(colour, uchar(best));
    }

    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = indexOf.value(in[x] | 0xff000000);
    }
    return indexed;
}

QByteArray encodeRle8Bitmap(const QImage &indexed)
{
    Q_ASSERT(indexed.format() == QImage::Format_Indexed8);
    const int width = indexed.width();
    const int height = indexed.height();
    const QList<QRgb> palette = indexed.colorTable();

    // The pixel data is packed first because the headers need its length.
    QByteArray pixels;
    for (int y = height - 1; y >= 0; --y) {
        encodeRow(pixels, indexed.constScanLine(y), width);
        // The top row, written last, is closed by the end-of-bitmap code alone.
        if (y > 0)
            putPair(pixels, 0, 0); // end of line
    }
    putPair(pixels, 0, 1); // end of bitmap

    // Each palette entry takes four bytes, so a full palette of 256 puts the pixels at 14 + 40 +
    // 1024 = 1078.
    const quint32 offset = kFileHeaderSize + kInfoHeaderSize + 4 * quint32(palette.size());
    QByteArray out;
    out.reserve(int(offset) + pixels.size());
    out.append("BM");
    putLittle32(out, offset + quint32(pixels.size()));
    putLittle32(out, 0); // two reserved words
    putLittle32(out, offset);
    putLittle32(out, kInfoHeaderSize);
    putLittle32(out, quint32(width));
    putLittle32(out, quint32(height)); // positive: rows stored bottom-up
    putLittle16(out, 1);               // planes
    putLittle16(out, 8);               // bits per pixel
    putLittle32(out, 1);               // BI_RLE8
    putLittle32(out, quint32(pixels.size()));
    putLittle32(out, 2835); // 72 dots per inch, in dots per metre
    putLittle32(out, 2835);
    // Readers take the table's length from this count, so it must equal the number of entries
    // written below.
    putLittle32(out, quint32(palette.size()));
    putLittle32(out, 0); // all colours important
    // Bitmap palette entries are stored as blue, green, red and a zero byte.
    for (const QRgb colour : palette) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append('\0');
    }
    out.append(pixels);
    return out;
}

QByteArray rle8BitmapFrom(const QImage &image)
{
    return encodeRle8Bitmap(quantiseToPalette(image));
}
