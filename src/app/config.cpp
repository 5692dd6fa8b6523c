#include "app/config.h"

#include "app/allgemein.h"
#include "app/conversions.h"
#include "base/procedure.h"
#include "platform/settingsstore.h"

namespace Allgemein {

namespace {
const QString kSection = QStringLiteral("Optionen");

// A value read into an option: outside its range it would bring a failure back at every start
// (a pen the slider cannot show, a lesson picture that does not exist), so it is refused like a
// value that is no number.
template <typename T> T inRange(T value, const OptionRange &range)
{
    if (value < range.min || value > range.max)
        throw Failure::invalidPropertyValue();
    return value;
}

// Reads one option. Before the stored text is converted the option takes its default, so that
// a value reported as bad leaves the default, and the next shutdown writes a valid value.
template <typename T, typename Convert>
void readOption(T &variable, const char *key, T defaultValue, Convert convert)
{
    variable = defaultValue;
    variable = convert(GetOption(QLatin1String(key), QString::number(defaultValue)));
}
} // namespace

QString GetOption(const QString &key, const QString &defaultValue)
{
    return SettingsStore::GetSetting(QString::fromLatin1(kAppTitle), kSection, key, defaultValue);
}

void SaveOption(const QString &key, const QString &value)
{
    SettingsStore::SaveSetting(QString::fromLatin1(kAppTitle), kSection, key, value);
}

void saveOptionsTogether(const std::function<void()> &writes)
{
    SettingsStore::beginBatch();
    writes();
    Procedure proc("Allgemein", "SaveConfig");
    proc.step(80, [] { SettingsStore::commitBatch(); });
}

void LoadConfig()
{
    Procedure proc("Allgemein", "LoadConfig");
    proc.step(10, [] { readOption(SoundOn, "Sound", kTrue, toBool16); });
    proc.step(20, [] {
        readOption(lessonNumber, "Image", qint16(1),
                   [](const QString &t) { return inRange(toInt16(t), kLessonRange); });
    });
    proc.step(30, [] {
        readOption(PenWidth, "Width", qint16(5),
                   [](const QString &t) { return inRange(toInt16(t), kPenWidthRange); });
    });
    proc.step(40, [] { readOption(PenColor, "Color", qint32(0), toInt32); });
    proc.step(50, [] { readOption(sizeFlag, "PSize", kTrue, toBool16); });
    proc.step(60, [] { readOption(PaletteShown, "CShow", kTrue, toBool16); });
    proc.step(70, [] { readOption(gridFlag, "Gitter", kTrue, toBool16); });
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
