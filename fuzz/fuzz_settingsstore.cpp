// The settings store over any file: reading never crashes, and writing one key changes that key
// only; every other key reads back as it did before.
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
    try {
        for (const char *key : kKeys)
            before.append(SettingsStore::GetSetting(kApp, kSection, QLatin1String(key),
                                                    QStringLiteral("absent")));
    } catch (const Failure &) {
        return 0;
    }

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
    return 0;
}
