/*
 * Turns the text of one settings file into three stores held in a single state: classroom
 * switches, locked options and default options. load reads the file and hands its bytes to
 * loadBytes, which resets the state and lets parse fill it line by line. Each value is checked as
 * it is read, so a bad one costs a report on stderr and not the load; a bad lock still locks,
 * while a bad default is dropped. The query functions at the end read this state and change
 * nothing, so they give the built-in values until load has run.
 */
#include "app/systemsettings.h"

#include "app/config.h"
#include "app/conversions.h"
#include "app/endpin.h"
#include "app/langtable.h"
#include "base/failure.h"
#include "platform/outsidefile.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace SystemSettings {

namespace {

// Lesson, PenWidth and Language are 16-bit numbers with a range check on top; Text takes anything.
enum class Kind { Bool, Int16, Int32, Text, Lesson, PenWidth, Language };

struct OptionKey
{
    const char *name;
    Kind kind;
};

// The options a user's file holds, under the same keys.
constexpr OptionKey kOptionKeys[] = {
    {"Sprache", Kind::Language}, {"Sound", Kind::Bool},  {"Image", Kind::Lesson},
    {"Width", Kind::PenWidth},   {"Color", Kind::Int32}, {"PSize", Kind::Bool},
    {"CShow", Kind::Bool},       {"Gitter", Kind::Bool}, {"CLeft", Kind::Int32},
    {"CTop", Kind::Int32},       {"PLeft", Kind::Int32}, {"PTop", Kind::Int32},
    {"Screen", Kind::Text}};

// Each name here needs its branch in takeSwitch; without one the key would be accepted and have no
// effect.
constexpr const char *kSwitches[] = {"FullScreen", "NoEnd",   "EndPin",   "NoWeb",  "Prints",
                                     "PrintPause", "Lessons", "Pictures", "NewName"};

struct State
{
    // The name that reports give the file; it outlives the reset in loadBytes.
    QString source;
    Classroom classroom;
    QHash<QString, QString> defaults; // folded key -> value
    QHash<QString, QString> locked;   // folded key -> value, empty where unreadable
};

// Built at the first call, so a query made before load finds all switches off and no options.
State &state()
{
    static State s;
    return s;
}

void say(const QString &line)
{
    const QByteArray text = "malvora: " + state().source.toUtf8() + ": " + line.toUtf8() + '\n';
    std::fputs(text.constData(), stderr);
}

// Null means the key is no option, and parse then tries it as a switch. The pointer leads into the
// constant table and stays good for the whole run.
const OptionKey *optionKey(const QString &key)
{
    for (const OptionKey &k : kOptionKeys)
        if (key.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// Returns the table's own spelling: "noend" in the file comes back as "NoEnd", which takeSwitch
// can then compare exactly.
const char *switchKey(const QString &key)
{
    for (const char *k : kSwitches)
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return k;
    return nullptr;
}

// Whether an option's value is one the program reads without a report.
bool validOption(Kind kind, const QString &value)
{
    // The conversions throw a Failure on text they cannot convert; it ends here as a plain false.
    try {
        switch (kind) {
        case Kind::Bool:
            toBool16(value);
            return true;
        case Kind::Int16:
            toInt16(value);
            return true;
        case Kind::Int32:
            toInt32(value);
            return true;
        case Kind::Text:
            return true;
        case Kind::Lesson: {
            const qint16 n = toInt16(value);
            return n >= Allgemein::kLessonRange.min && n <= Allgemein::kLessonRange.max;
        }
        case Kind::PenWidth: {
            const qint16 n = toInt16(value);
            return n >= Allgemein::kPenWidthRange.min && n <= Allgemein::kPenWidthRange.max;
        }
        case Kind::Language: {
            // Any slot of the language files, as start-up accepts it.
            const qint16 n = toInt16(value);
            // Slots count from 0, so kSlots itself is already out of range.
            return n >= 0 && std::size_t(n) < LangTable::kSlots;
        }
        }
    } catch (const Failure &) {
    }
    return false;
}

// A locked switch: on for any number but 0, and on where it is no number.
bool switchOn(const char *key, const QString &value)
{
    try {
        return toBool16(value) != 0;
    } catch (const Failure &) {
        say(QStringLiteral("%1=%2 is no number; it counts as on").arg(QLatin1String(key), value));
        return true;
    }
}

// A count of at least 0; -1 where it cannot be read.
int count(const QString &value)
{
    bool ok = false;
    // " 5 " gives 5; "-2", "2.5" and an empty value all give -1.
    const int n = value.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

// "5-8,3,5" becomes 3, 5, 6, 7, 8: ranges are spelled out, duplicates dropped, the result sorted.
// An empty result stands for every lesson.
QList<qint16> lessonList(const QString &value)
{
    QList<qint16> lessons;
    bool bad = false;
    const auto lessonOf = [&bad](const QString &text) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (!ok || n < Allgemein::kLessonRange.min || n > Allgemein::kLessonRange.max) {
            bad = true;
            // 0 marks a number that cannot be used, which works because lessons count from 1.
            return 0;
        }
        return n;
    };
    for (const QString &part : value.split(u',', Qt::SkipEmptyParts)) {
        // The search starts at the second character, so the minus of "-5" is not taken for a
        // range; the part is read as -5 and refused.
        const qsizetype dash = part.indexOf(u'-', 1);
        const int from = lessonOf(dash < 0 ? part : part.left(dash));
        const int to = dash < 0 ? from : lessonOf(part.mid(dash + 1));
        // Only the bad part is lost: "1,8-5,4" still offers 1 and 4. An open range such as "5-"
        // fails too, as its empty end reads as 0.
        if (from == 0 || to == 0 || to < from) {
            bad = true;
            continue;
        }
        for (int n = from; n <= to; ++n)
            if (!lessons.contains(qint16(n)))
                lessons.append(qint16(n));
    }
    // nextLesson and offeredLesson rely on ascending order when they take the first or last entry.
    std::sort(lessons.begin(), lessons.end());
    if (bad)
        say(QStringLiteral("Lessons=%1 holds more than lessons 1 to 42 in ranges (5-8) or lists "
                           "(1,3,7); %2")
                .arg(value, lessons.isEmpty() ? QStringLiteral("every lesson is offered")
                                              : QStringLiteral("the rest is offered")));
    return lessons;
}

// The key must be a spelling from kSwitches, as switchKey returns it.
void takeSwitch(Classroom &c, const char *key, const QString &value)
{
    const QLatin1String k(key);
    if (k == QLatin1String("FullScreen")) {
        c.fullScreen = switchOn(key, value);
    } else if (k == QLatin1String("NoEnd")) {
        c.noEnd = switchOn(key, value);
    } else if (k == QLatin1String("NoWeb")) {
        c.noWeb = switchOn(key, value);
    } else if (k == QLatin1String("NewName")) {
        c.newName = switchOn(key, value);
    } else if (k == QLatin1String("EndPin")) {
        if (EndPin::isPinHash(value))
            c.endPin = value.trimmed();
        else
            say(QStringLiteral("EndPin is no hash of \"malvora --hash-pin\"; no PIN ends the "
                               "program"));
    } else if (k == QLatin1String("Prints") || k == QLatin1String("PrintPause")) {
        // An unreadable value of either key turns printing off, so a mistyped pause does not leave
        // printing without one.
        const int n = count(value);
        if (n < 0) {
            say(QStringLiteral("%1=%2 is no count; printing is off").arg(k, value));
            c.prints = 0;
        } else if (k == QLatin1String("Prints")) {
            // Keeps the order of the lines from mattering: after an unreadable PrintPause has set
            // 0, a later Prints=5 does not turn printing on again.
            c.prints = c.prints == 0 ? 0 : n; // off stays off
        } else {
            c.printPause = n;
        }
    } else if (k == QLatin1String("Lessons")) {
        c.lessons = lessonList(value);
    } else if (k == QLatin1String("Pictures")) {
        c.pictures = value.trimmed();
    }
}

void parse(const QString &text)
{
    State &s = state();
    enum class Section { None, Defaults, Locked, Other } section = Section::None;
    QStringList seen;
    for (QString line : text.split(u'\n')) {
        // Also takes off the carriage return that a file with Windows line ends leaves on each
        // line.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            section = name.compare(QLatin1String("Defaults"), Qt::CaseInsensitive) == 0
                          ? Section::Defaults
                      : name.compare(QLatin1String("Locked"), Qt::CaseInsensitive) == 0
                          ? Section::Locked
                          : Section::Other;
            if (section == Section::Other)
                say(QStringLiteral("the section [%1] is not known; its lines count for nothing")
                        .arg(name));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // An equals sign in first place means an empty key and is refused like a line without one.
        // Lines of an unknown section pass in silence, since its heading was already reported.
        if (eq <= 0 || section == Section::None) {
            if (section != Section::Other)
                say(QStringLiteral("\"%1\" is no key=value line of [Defaults] or [Locked]")
                        .arg(line.left(80)));
            continue;
        }
        if (section == Section::Other)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // The first letter keeps the sections apart, so a key may stand once in each; folding
        // makes "Sound" and "SOUND" the same key.
        const QString folded = (section == Section::Locked ? u'L' : u'D') + key.toCaseFolded();
        if (seen.contains(folded))
            continue; // the first counts, as in the user's file
        // Noted before the value is checked: after a locked Sound=x, a later Sound=1 is skipped
        // and the option stays locked at the program's default.
        seen.append(folded);
        if (const OptionKey *option = optionKey(key)) {
            const bool valid = validOption(option->kind, value);
            if (!valid)
                say(QStringLiteral("%1=%2 is no value the option can take; %3")
                        .arg(key, value,
                             section == Section::Locked
                                 ? QStringLiteral("it stays locked at the program's default")
                                 : QStringLiteral("it is left out")));
            // The entry is made even for a bad value, because its presence is what locks the
            // option.
            if (section == Section::Locked)
                s.locked.insert(key.toCaseFolded(), valid ? value : QString());
            else if (valid)
                s.defaults.insert(key.toCaseFolded(), value);
        } else if (const char *sw = switchKey(key)) {
            if (section == Section::Locked)
                takeSwitch(s.classroom, sw, value);
            else
                say(QStringLiteral("%1 counts only in [Locked]").arg(QLatin1String(sw)));
        } else {
            say(QStringLiteral("the key %1 is not known").arg(key));
        }
    }
    Classroom &c = s.classroom;
    // Checked only after the last line, as NoEnd and EndPin may come in either order.
    if (c.noEnd && c.endPin.isEmpty())
        say(QStringLiteral("NoEnd is on without a usable EndPin: only a logout ends the program"));
}

} // namespace

void loadBytes(const QByteArray &bytes, bool unreadable)
{
    State &s = state();
    const QString source = s.source.isEmpty() ? QStringLiteral("malvora.ini") : s.source;
    // A fresh state, so nothing from an earlier load survives, not even a lock the file no longer
    // holds.
    s = State{};
    s.source = source;
    if (unreadable) {
        // Every lock on: a classroom's machine must not open up because its file broke.
        say(QStringLiteral("cannot be read; every locked switch counts as on and printing is "
                           "off"));
        s.classroom.fullScreen = s.classroom.noEnd = s.classroom.noWeb = s.classroom.newName = true;
        s.classroom.prints = 0;
        return;
    }
    QByteArrayView text(bytes);
    // UTF-8's byte order mark, cut off so that it cannot count as part of the first line.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    parse(QString::fromUtf8(text));
}

void load(const QString &path)
{
    // Must come before loadBytes, which carries the path through its reset for the reports.
    state().source = path;
    const OutsideFile::Contents contents = OutsideFile::readAll(path, OutsideFile::kSettingsLimit);
    switch (contents.status) {
    case OutsideFile::Status::Missing:
        loadBytes({});
        break;
    case OutsideFile::Status::Ok:
        loadBytes(contents.bytes);
        break;
    // Whatever is neither missing nor read in full counts as unreadable and takes the strict path.
    default:
        loadBytes({}, true);
        break;
    }
}

const Classroom &classroom()
{
    return state().classroom;
}

std::optional<QString> lockedOption(const QString &key)
{
    // Looked up by iterator because an absent key and one locked with an empty value must give
    // different answers.
    const auto it = state().locked.constFind(key.toCaseFolded());
    if (it == state().locked.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> defaultOption(const QString &key)
{
    const auto it = state().defaults.constFind(key.toCaseFolded());
    if (it == state().defaults.constEnd())
        return std::nullopt;
    return *it;
}

qint16 nextLesson(qint16 current, bool forward, qint16 highest)
{
    QList<qint16> offered;
    for (const qint16 n : classroom().lessons)
        if (n <= highest)
            offered.append(n);
    // Also reached when every offered lesson lies above `highest`. The step then runs through 1 to
    // `highest`: with 42 as the highest, 42 leads on to 1, and 1 back to 42.
    if (offered.isEmpty()) {
        const qint16 next = qint16(current + (forward ? 1 : -1));
        return next < 1 ? highest : next > highest ? qint16(1) : next;
    }
    // `current` need not be offered itself: with 3, 7, 12 offered, 5 leads on to 7 and back to 3,
    // while 12 leads on to 3.
    if (forward) {
        for (const qint16 n : offered)
            if (n > current)
                return n;
        return offered.first();
    }
    for (auto it = offered.crbegin(); it != offered.crend(); ++it)
        if (*it < current)
            return *it;
    return offered.last();
}

qint16 offeredLesson(qint16 wanted)
{
    const QList<qint16> &offered = classroom().lessons;
    // With no list `wanted` comes back unchecked; otherwise the replacement is the lowest lesson
    // offered.
    return offered.isEmpty() || offered.contains(wanted) ? wanted : offered.first();
}

} // namespace SystemSettings
