// Any indexed picture survives the run-length encoder and the program's picture reader unchanged,
// pixel for pixel.
#include "base/failure.h"
#include "genart/rle8.h"
#include "lessons/pictureload.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    // Sizes up to 300 pixels wide, so that runs pass the 255-pixel limit of one run.
    const int width = 1 + (data[0] | (data[1] & 1) << 8) % 300;
    const int height = 1 + (data[1] >> 1) % 40;
    const int colours = 1 + data[2];
    const uint8_t *pixels = data + 3;
    const size_t count = size - 3;

    QImage indexed(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table.append(qRgb(i, 255 - i, (i * 37) & 0xff));
    indexed.setColorTable(table);
    // The input's bytes as the pixels, row after row; short inputs repeat in long runs, so that
    // both the encoder's runs and its absolute stretches are met.
    for (int y = 0; y < height; ++y) {
        uchar *line = indexed.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            line[x] = count ? pixels[(at / (1 + data[0] % 7)) % count] % colours : 0;
        }
    }

    QByteArray bytes = encodeRle8Bitmap(indexed);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage back;
    try {
        back = PictureLoad::readPicture(buffer);
    } catch (const Failure &) {
        std::abort(); // the encoder's own output must be read
    }
    if (back.size() != indexed.size())
        std::abort();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((back.pixel(x, y) | 0xff000000) != (indexed.pixel(x, y) | 0xff000000))
                std::abort();
    return 0;
}
