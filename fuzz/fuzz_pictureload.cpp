// The program's picture reader over any bytes: a picture of a sensible size, or the failure
// "invalid picture"; never a crash, a hang or a huge allocation.
#include "base/failure.h"
#include "lessons/pictureload.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        const QImage picture = PictureLoad::readPicture(buffer);
        if (picture.isNull() || picture.width() > PictureLoad::kMaxSide ||
            picture.height() > PictureLoad::kMaxSide)
            std::abort();
    } catch (const Failure &failure) {
        if (failure.number != 481)
            std::abort();
    }
    return 0;
}
