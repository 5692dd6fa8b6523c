#include "lessons/pictureload.h"

#include "base/failure.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace PictureLoad {

namespace {

// Qt decodes an uncompressed bitmap whose pixel data is cut short without complaint, leaving the
// missing rows blank. The header says how much data must follow, so a short file is refused.
bool bitmapIsComplete(QIODevice &device)
{
    const QByteArray head = device.peek(30);
    if (head.size() < 30 || !head.startsWith("BM"))
        return true; // not a bitmap file: the reader decides
    const auto u16 = [&head](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    const auto i32 = [&head](int at) { return qFromLittleEndian<qint32>(head.constData() + at); };
    const quint32 dataOffset = quint32(i32(10));
    const qint32 headerSize = i32(14);
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    qint32 compression = 0;
    if (headerSize == 12) {
        width = u16(18);
        height = u16(20);
        bitCount = u16(24);
    } else {
        const QByteArray info = device.peek(34);
        if (info.size() < 34)
            return false;
        width = i32(18);
        height = qAbs(qint64(i32(22)));
        bitCount = u16(28);
        compression = qFromLittleEndian<qint32>(info.constData() + 30);
    }
    const qint64 size = device.size();
    if (dataOffset >= quint64(size))
        return false;
    if (compression != 0 && compression != 3)
        return true; // run-length data: Qt's decoder notices when it ends too early
    const qint64 stride = (width * bitCount + 31) / 32 * 4;
    return dataOffset + stride * height <= size;
}

} // namespace

QImage readPicture(QIODevice &device)
{
    if (!bitmapIsComplete(device))
        throw Failure::invalidPicture();
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide ||
        qint64(size.width()) * size.height() > kMaxPixels)
        throw Failure::invalidPicture();
    QImage picture = reader.read();
    if (picture.isNull())
        throw Failure::invalidPicture();
    return picture;
}

QImage loadPictureFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw Failure::fileNotFound();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure::permissionDenied();
    return readPicture(file);
}

QImage loadBitmapResource(int id)
{
    QFile file(QStringLiteral(":/bitmap/%1.bmp").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure::resourceNotFound();
    return readPicture(file);
}

} // namespace PictureLoad
