#include "lessons/pictureload.h"

#include "base/failure.h"
#include "platform/outsidefile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <array>
#include <bit>
#include <optional>

namespace PictureLoad {

namespace {

constexpr qint64 kFileHeaderSize = 14;

// The bytes from `from` to the end of `device` (at most `limit` of them), read without moving
// the device, so that the picture reader starts where it would have.
QByteArray bytesAt(QIODevice &device, qint64 from, qint64 limit)
{
    if (device.isSequential())
        return device.peek(from + limit).mid(from);
    const qint64 pos = device.pos();
    QByteArray bytes;
    if (device.seek(pos + from))
        bytes = device.read(limit);
    device.seek(pos);
    return bytes;
}

// Walks BI_RLE8 (bitCount 8) or BI_RLE4 (bitCount 4) pixel data and tells whether it is whole
// and stays inside the picture: every run and jump ends within its row and within the picture's
// rows, and the data ends with its end mark or after its last row. Qt's decoder fills whatever
// data is missing or cuts a run short without complaint, which would show a broken file as a
// picture.
bool runLengthDataIsWhole(const QByteArray &data, qint64 width, qint64 height, int bitCount)
{
    // Some writers let a row's runs cover its padding to the next 4-byte boundary too; the
    // decoder clips such runs to the width. Beyond the padding a run is broken.
    const qint64 padded = (width * bitCount + 31) / 32 * 32 / bitCount;
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    const qint64 n = data.size();
    qint64 at = 0;
    qint64 x = 0;
    qint64 y = 0; // rows from the bottom
    while (at + 1 < n) {
        const int first = p[at];
        const int second = p[at + 1];
        at += 2;
        if (first > 0) { // a run of `first` pixels
            if (y >= height || x + first > padded)
                return false;
            x += first;
            continue;
        }
        switch (second) {
        case 0: // end of line
            x = 0;
            if (++y > height)
                return false;
            break;
        case 1: // end of picture
            return true;
        case 2: // jump right and up
            if (at + 1 >= n)
                return false;
            x += p[at];
            y += p[at + 1];
            at += 2;
            if (x > width || y > height || (y == height && x > 0))
                return false;
            break;
        default: { // `second` pixels given one by one, padded to a 16-bit boundary
            const qint64 bytes = bitCount == 8 ? second : (second + 1) / 2;
            if (y >= height || x + second > padded || at + bytes > n)
                return false;
            x += second;
            at += (bytes + 1) / 2 * 2;
        }
        }
    }
    return y >= height; // no end mark, but every row is there
}

// Whether a Windows bitmap file is whole and sensible; files of other kinds pass, and the
// picture reader decides about them. The header's claims are checked before anything is
// computed from them, so that no size overflows and nothing large is allocated.
bool bitmapIsWhole(QIODevice &device)
{
    const QByteArray head = device.peek(kFileHeaderSize + 40);
    if (!head.startsWith("BM"))
        return true; // not a bitmap file: the reader decides
    if (head.size() < kFileHeaderSize + 4)
        return false;
    const auto u16 = [&head](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    const auto i32 = [&head](int at) { return qFromLittleEndian<qint32>(head.constData() + at); };
    const qint64 dataOffset = quint32(i32(10));
    const qint64 headerSize = quint32(i32(14));
    if (headerSize != 12 && (headerSize < 40 || headerSize > 124))
        return false;
    if (head.size() < kFileHeaderSize + qMin<qint64>(headerSize, 40))
        return false;
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    qint32 compression = 0;
    bool topDown = false;
    if (headerSize == 12) {
        width = u16(18);
        height = u16(20);
        bitCount = u16(24);
    } else {
        width = i32(18);
        height = i32(22);
        topDown = height < 0;
        height = qAbs(height);
        bitCount = u16(28);
        compression = i32(30);
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels)
        return false;
    const qint64 size = device.size();
    if (dataOffset < kFileHeaderSize + headerSize || dataOffset >= size)
        return false;
    switch (compression) {
    case 0: // uncompressed
    case 3: // uncompressed, colours in bit fields
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
            bitCount != 32)
            return false;
        return dataOffset + (width * bitCount + 31) / 32 * 4 * height <= size;
    case 1: // BI_RLE8
    case 2: // BI_RLE4
        if (bitCount != (compression == 1 ? 8 : 4) || topDown)
            return false;
        // No sensible data is longer than two bytes a pixel and one end of line a row; anything
        // longer need not be read.
        return runLengthDataIsWhole(
            bytesAt(device, dataOffset, 2 * width * height + 4 * height + 8), width, height,
            bitCount);
    default:
        return false;
    }
}

bool sensibleSize(QSize size)
{
    return size.isValid() && !size.isEmpty() && size.width() <= kMaxSide &&
           size.height() <= kMaxSide && qint64(size.width()) * size.height() <= kMaxPixels;
}

} // namespace

namespace {

struct BitmapKind
{
    qint64 headerSize = 0;
    int bitCount = 0;
    qint32 compression = 0;
    std::array<quint32, 3> masks{}; // red, green, blue of 16-bit pixels
};

// The header's facts of a Windows bitmap whose header is whole (bitmapIsWhole), or nothing.
std::optional<BitmapKind> bitmapKind(QIODevice &device)
{
    const QByteArray head = device.peek(kFileHeaderSize + 40 + 12);
    if (!head.startsWith("BM") || head.size() < kFileHeaderSize + 40)
        return std::nullopt;
    BitmapKind kind;
    kind.headerSize = qFromLittleEndian<quint32>(head.constData() + 14);
    if (kind.headerSize < 40)
        return std::nullopt;
    kind.bitCount = qFromLittleEndian<quint16>(head.constData() + 28);
    kind.compression = qFromLittleEndian<qint32>(head.constData() + 30);
    kind.masks = {0x7C00, 0x03E0, 0x001F};
    // Bit fields follow a 40-byte header, and stand at the same place in the longer ones.
    if (kind.compression == 3 && head.size() >= kFileHeaderSize + 52)
        for (int i = 0; i < 3; ++i)
            kind.masks[i] = qFromLittleEndian<quint32>(head.constData() + 54 + 4 * i);
    return kind;
}

// Qt reads no 52- or 56-byte header (BITMAPV2 and V3, written by some programs). Their fields
// are the first ones of the 108-byte header (V4), which Qt reads: the file is read with its
// header so widened.
QByteArray widenedHeader(QIODevice &device, qint64 headerSize)
{
    QByteArray bytes = device.read(kMaxFileBytes + 1);
    const qint64 grow = 108 - headerSize;
    bytes.insert(kFileHeaderSize + headerSize, QByteArray(grow, '\0'));
    qToLittleEndian(quint32(108), bytes.data() + 14);
    const quint32 offset = qFromLittleEndian<quint32>(bytes.constData() + 10);
    qToLittleEndian(quint32(offset + grow), bytes.data() + 10);
    qToLittleEndian(quint32(bytes.size()), bytes.data() + 2);
    return bytes;
}

// Qt widens a 16-bit pixel's channel of n bits by a shift (31 becomes 248): each channel is
// scaled to the full range instead, so that white is white (255).
void scaleToFullRange(QImage &picture, const std::array<quint32, 3> &masks)
{
    std::array<std::array<uchar, 256>, 3> table{};
    bool needed = false;
    for (int c = 0; c < 3; ++c) {
        const int bits = std::popcount(masks[c]);
        for (int v = 0; v < 256; ++v)
            table[c][v] = uchar(v);
        if (bits <= 0 || bits >= 8)
            continue;
        needed = true;
        const int max = (1 << bits) - 1;
        const int scale = 256 >> bits;
        for (int v = 0; v <= max; ++v)
            table[c][v * scale] = uchar((v * 255 + max / 2) / max);
    }
    if (!needed)
        return;
    picture = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] =
                qRgb(table[0][qRed(line[x])], table[1][qGreen(line[x])], table[2][qBlue(line[x])]);
    }
}

QImage readWith(QIODevice &device);

} // namespace

QImage readPicture(QIODevice &device)
{
    if (!bitmapIsWhole(device))
        throw Failure::invalidPicture();
    const std::optional<BitmapKind> kind = bitmapKind(device);
    QImage picture;
    if (kind && (kind->headerSize == 52 || kind->headerSize == 56)) {
        QByteArray widened = widenedHeader(device, kind->headerSize);
        QBuffer buffer(&widened);
        buffer.open(QIODevice::ReadOnly);
        picture = readWith(buffer);
    } else {
        picture = readWith(device);
    }
    if (kind && kind->bitCount == 16)
        scaleToFullRange(picture, kind->masks);
    return picture;
}

namespace {

QImage readWith(QIODevice &device)
{
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)) + 1);
    // A drawing saved elsewhere as PNG or JPEG and named .bmp is still a drawing; the other kinds
    // that Qt can read (vector graphics, icons, animations, old text formats) are no drawings.
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "png" && format != "jpeg")
        throw Failure::invalidPicture();
    // Qt states a bitmap stored top down with a negative height.
    const QSize stated = reader.size();
    if (!sensibleSize(QSize(qAbs(stated.width()), qAbs(stated.height()))))
        throw Failure::invalidPicture();
    QImage picture = reader.read();
    // The size a file states first need not be the size of the picture it holds.
    if (picture.isNull() || !sensibleSize(picture.size()))
        throw Failure::invalidPicture();
    return picture;
}

} // namespace

namespace {
// A saved drawing is a whole picture: what its file leaves transparent shows the white page it
// lies on, and what opens replaces the canvas instead of blending with the strokes there.
QImage onWhitePage(QImage picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    // With premultiplied channels a colour over white is the colour plus what its alpha leaves
    // of the white. Done in place, so that a large picture is not held twice.
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int rest = 255 - qAlpha(line[x]);
            line[x] = qRgb(qRed(line[x]) + rest, qGreen(line[x]) + rest, qBlue(line[x]) + rest);
        }
    }
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
}
} // namespace

QImage loadPictureFile(const QString &path)
{
    // Opened without blocking and only when it is a regular file: a pipe put in a picture's
    // place, even after the list was read, or a device never stops the program.
    QFile file;
    switch (OutsideFile::openRegular(path, file)) {
    case OutsideFile::Status::Ok:
        break;
    case OutsideFile::Status::Unreadable:
        throw Failure::permissionDenied();
    default:
        throw Failure::fileNotFound();
    }
    // A file that states no size is empty or one of the kernel's (a link to /proc/kmsg), whose
    // reading may block or take what it holds from others: it is no picture, and is not read.
    // Nor is a file larger than the largest picture read can be.
    if (file.size() <= 0 || file.size() > kMaxFileBytes)
        throw Failure::invalidPicture();
    return onWhitePage(readPicture(file));
}

QImage loadBitmapResource(int id)
{
    QFile file(QStringLiteral(":/bitmap/%1.bmp").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure::resourceNotFound();
    return readPicture(file);
}

} // namespace PictureLoad
