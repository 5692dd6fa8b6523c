#include "app/config.h"

#include "app/allgemein.h"
#include "app/conversions.h"
#include "base/procedure.h"
#include "platform/settingsstore.h"

namespace Allgemein {

namespace {
const QString kSection = QStringLiteral("Optionen");
}

QString GetOption(const QString &key, const QString &defaultValue)
{
    return SettingsStore::GetSetting(QString::fromLatin1(kAppTitle), kSection, key, defaultValue);
}

void SaveOption(const QString &key, const QString &value)
{
    SettingsStore::SaveSetting(QString::fromLatin1(kAppTitle), kSection, key, value);
}

void LoadConfig()
{
    Procedure proc("Allgemein", "LoadConfig");
    proc.step(10, [] { SoundOn = toBool16(GetOption("Sound", QString::number(kTrue))); });
    proc.step(20, [] { lessonNumber = toInt16(GetOption("Image", "1")); });
    proc.step(30, [] { PenWidth = toInt16(GetOption("Width", "5")); });
    proc.step(40, [] { PenColor = toInt32(GetOption("Color", "0")); });
    proc.step(50, [] { sizeFlag = toBool16(GetOption("PSize", QString::number(kTrue))); });
    proc.step(60, [] { PaletteShown = toBool16(GetOption("CShow", QString::number(kTrue))); });
    proc.step(70, [] { gridFlag = toBool16(GetOption("Gitter", QString::number(kTrue))); });
}

void SaveConfig()
{
    Procedure proc("Allgemein", "SaveConfig");
    proc.step(10, [] { SaveOption("Sound", QString::number(SoundOn)); });
    proc.step(20, [] { SaveOption("Width", QString::number(PenWidth)); });
    proc.step(30, [] { SaveOption("Image", QString::number(lessonNumber)); });
    proc.step(40, [] { SaveOption("Color", QString::number(PenColor)); });
    proc.step(50, [] { SaveOption("PSize", QString::number(sizeFlag)); });
    proc.step(60, [] { SaveOption("CShow", QString::number(PaletteShown)); });
    proc.step(70, [] { SaveOption("Gitter", QString::number(gridFlag)); });
}

} // namespace Allgemein
