// The initialisation-file reader over any bytes: never a crash, and whatever comes back obeys the
// reader's rules (at most size - 1 characters, never a line break).
#include "fuzzfile.h"
#include "platform/profilereader.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString &value, int bufferSize)
{
    if (value.size() > qMax(0, bufferSize - 1))
        std::abort();
    if (value.contains(QLatin1Char('\n')))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = fuzzFolder() + QStringLiteral("/fuzz.lng");
    writeWhole(path, data, size);

    // The language lookup as the program makes it, and a small buffer.
    for (const char *key : {"0100", "0114", "0005"}) {
        check(Platform::readProfileString(QStringLiteral("Lang"), QLatin1String(key),
                                          QString(Platform::kProfileBufferSize - 1, u' '), path),
              Platform::kProfileBufferSize);
    }
    const int small = size > 0 ? data[0] % 16 : 0;
    check(Platform::readProfileString(QStringLiteral("Lang"), QStringLiteral("0100"),
                                      QStringLiteral("default"), path, small),
          small);

    // A section and a key named by the input's own first bytes, so that names with letters of
    // every case and accent are tried against the text that follows.
    if (size >= 4) {
        const QString section = Platform::decodeWindows1252(
            QByteArrayView(reinterpret_cast<const char *>(data) + 1, 1 + data[0] % 3));
        const QString key = Platform::decodeWindows1252(
            QByteArrayView(reinterpret_cast<const char *>(data) + 2, 2));
        check(Platform::readProfileString(section, key, QString(), path),
              Platform::kProfileBufferSize);
    }
    return 0;
}
