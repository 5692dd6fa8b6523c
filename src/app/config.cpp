#include "app/config.h"

#include "app/allgemein.h"
#include "app/commandline.h"
#include "app/conversions.h"
#include "app/systemsettings.h"
#include "base/procedure.h"
#include "platform/settingsstore.h"

#include <QScopeGuard>
#include <QStringList>

namespace Allgemein {

namespace {
const QString kSection = QStringLiteral("Optionen");

// The options LoadConfig has still to read while it runs. A report it shows runs the event
// loop, and a signal or the loss of the display may end the program there: an option not read
// yet holds 0, not its value, and is left in the file as it stands.
QStringList g_unread;

void saveUnlessUnread(const char *key, qint32 value)
{
    if (!g_unread.contains(QLatin1String(key)))
        SaveOption(QLatin1String(key), QString::number(value));
}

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
    g_unread.removeOne(QLatin1String(key));
    variable = defaultValue;
    variable = convert(GetOption(QLatin1String(key), QString::number(defaultValue)));
}
} // namespace

QString GetOption(const QString &key, const QString &defaultValue)
{
    // A locked value is the machine's, whatever the user's file says; one of the machine's
    // defaults stands in for the program's where the user's file holds none.
    if (const std::optional<QString> locked = SystemSettings::lockedOption(key))
        return locked->isEmpty() ? defaultValue : *locked;
    const QString fallback = SystemSettings::defaultOption(key).value_or(defaultValue);
    return SettingsStore::GetSetting(QString::fromLatin1(kAppTitle), kSection, key, fallback);
}

void SaveOption(const QString &key, const QString &value)
{
    // The user's file never takes a locked value: it would stand there once the lock is gone.
    if (SystemSettings::lockedOption(key))
        return;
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
    g_unread = {"Sound", "Image", "Width", "Color", "PSize", "CShow", "Gitter"};
    // However it ends, left or not, nothing is pending once it has.
    const auto done = qScopeGuard([] { g_unread.clear(); });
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
    // The command line's lesson, unless the lesson is locked; always one the machine offers.
    proc.step(75, [] {
        if (const auto lesson = CommandLine::options().lesson;
            lesson && !SystemSettings::lockedOption(QStringLiteral("Image")))
            lessonNumber = *lesson;
        lessonNumber = SystemSettings::offeredLesson(lessonNumber);
    });
}

void SaveConfig()
{
    Procedure proc("Allgemein", "SaveConfig");
    proc.step(10, [] { saveUnlessUnread("Sound", SoundOn); });
    proc.step(20, [] { saveUnlessUnread("Width", PenWidth); });
    proc.step(30, [] { saveUnlessUnread("Image", lessonNumber); });
    proc.step(40, [] { saveUnlessUnread("Color", PenColor); });
    proc.step(50, [] { saveUnlessUnread("PSize", sizeFlag); });
    proc.step(60, [] { saveUnlessUnread("CShow", PaletteShown); });
    proc.step(70, [] { saveUnlessUnread("Gitter", gridFlag); });
}

} // namespace Allgemein
