// The settings store over any file: reading never crashes, and writing one key changes that key
// only; every other key reads back as it did before. The same file with the UTF-8 byte-order
// mark before it, or with a CR alone ending each line, reads the same, and keeps its mark.
#include "base/failure.h"
#include "fuzzfile.h"
#include "platform/settingsstore.h"

#include <QStandardPaths>

#include <cstdint>
#include <cstdlib>

namespace {

const QString kApp = QStringLiteral("Malvora V");
const QString kSection = QStringLiteral("Optionen");
const char *const kKeys[] = {"Sound",  "Image",   "Width", "Color", "PSize", "CShow",
                             "Gitter", "Sprache", "CLeft", "CTop",  "PLeft", "PTop"};

// Every key of the file at `path` as the store reads it; false when the file is refused.
bool readKeys(QStringList *values)
{
    values->clear();
    try {
        for (const char *key : kKeys)
            values->append(SettingsStore::GetSetting(kApp, kSection, QLatin1String(key),
                                                     QStringLiteral("absent")));
    } catch (const Failure &) {
        return false;
    }
    return true;
}

// The input as another editor would have saved it reads as the input does.
void variantsReadTheSame(const QString &path, const QByteArray &input, const QStringList &plain)
{
    static const QByteArray mark("\xEF\xBB\xBF");
    if (input.contains('\r') || input.startsWith(mark))
        return;
    const QByteArray crOnly = QByteArray(input).replace('\n', '\r');
    for (const QByteArray &variant : {mark + input, crOnly, mark + crOnly}) {
        writeWhole(path, reinterpret_cast<const uint8_t *>(variant.constData()),
                   size_t(variant.size()));
        QStringList values;
        if (!readKeys(&values) || values != plain)
            std::abort();
    }
    // A write keeps the mark where it stands.
    try {
        SettingsStore::SaveSetting(kApp, kSection, QStringLiteral("Width"), QStringLiteral("7"));
    } catch (const Failure &) {
        std::abort();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(3).startsWith(mark))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("XDG_CONFIG_HOME", fuzzFolder().toLocal8Bit());
    QDir().mkpath(QFileInfo(SettingsStore::filePath(kApp)).absolutePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = SettingsStore::filePath(kApp);
    writeWhole(path, data, size);

    QStringList before;
    if (!readKeys(&before))
        return 0;

    // The key to write and its value come from the input as well.
    const int which = size > 0 ? data[0] % 12 : 0;
    const QString value = QString::number(size > 1 ? qint16(data[1] << 8 | data[size - 1]) : -1);
    try {
        SettingsStore::SaveSetting(kApp, kSection, QLatin1String(kKeys[which]), value);
    } catch (const Failure &) {
        std::abort(); // a writable folder must take the file
    }
    for (int i = 0; i < 12; ++i) {
        const QString now = SettingsStore::GetSetting(kApp, kSection, QLatin1String(kKeys[i]),
                                                      QStringLiteral("absent"));
        if (now != (i == which ? value : before[i]))
            std::abort();
    }
    variantsReadTheSame(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                        before);
    return 0;
}
