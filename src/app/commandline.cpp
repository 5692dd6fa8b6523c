/*
 * Turns the argument list into either an exit status or the options the program runs with. parse()
 * declares its own options next to Qt's, refuses a malformed line, answers help, version and PIN
 * requests in that order, and then fills a local Options. That value replaces the shared one
 * behind current() in one assignment at the end, so a return with a status leaves the shared
 * options as they were. Until parse() or setOptions() has stored something, options() gives the
 * defaults: no lesson, no pen mode, not full screen.
 */
#include "app/commandline.h"

#include "app/config.h"
#include "app/endpin.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace CommandLine {

namespace {

Options &current()
{
    // Made at the first call, so it exists however early a caller asks; parse() and setOptions()
    // write through the reference returned here.
    static Options o;
    return o;
}

// Qt's own options of a widget program, with a value or without; Qt takes them off the line
// when the application is made.
constexpr const char *kQtValueOptions[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "session",
                                           "display",
                                           "geometry",
                                           "style",
                                           "stylesheet",
                                           "name",
                                           "title",
                                           "qmljsdebugger",
                                           "visual",
                                           "cmap",
                                           "font",
                                           "fn",
                                           "bg",
                                           "background",
                                           "fg",
                                           "foreground",
                                           "btn",
                                           "button",
                                           "im",
                                           "inputstyle"};
// These stand alone on the line. Listed among the value options instead, -reverse would swallow
// the argument after it as its value.
constexpr const char *kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString version()
{
    return QStringLiteral("%1.%2.%3")
        .arg(MALVORA_VERSION_MAJOR)
        .arg(MALVORA_VERSION_MINOR)
        .arg(MALVORA_VERSION_PATCH);
}

int hashPinFromInput(QTextStream &in, QTextStream &out, QTextStream &err)
{
    QString pin = in.readLine();
    // Takes off one leftover carriage return, so that "1234\r" hashes as "1234"; spaces stay, as
    // part of the PIN. End of input and a blank line both reach the next test as an empty string.
    if (pin.endsWith(u'\r'))
        pin.chop(1);
    if (pin.isEmpty()) {
        err << "malvora: --hash-pin reads the PIN from standard input; it was empty\n";
        return 2;
    }
    out << EndPin::hashPin(pin) << '\n';
    return 0;
}

} // namespace

std::optional<int> parse(const QStringList &arguments, QTextStream &in, QTextStream &out,
                         QTextStream &err)
{
    QCommandLineParser parser;
    // Without this mode -platform would be read as the bundled letters p, l, a and so on, and
    // refused as unknown.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption lesson(QStringLiteral("lesson"),
                                    QStringLiteral("Start on lesson <n>, 1 to 42."),
                                    QStringLiteral("n"));
    const QCommandLineOption full(QStringLiteral("fullscreen"),
                                  QStringLiteral("Open the drawing window full screen."));
    const QCommandLineOption pen(
        QStringLiteral("pen"),
        QStringLiteral("Draw with a held button (held), click to start and end (sticky), or the "
                       "arrow keys and Space (keys)."),
        QStringLiteral("mode"));
    const QCommandLineOption hashPin(
        QStringLiteral("hash-pin"),
        QStringLiteral("Read a PIN from standard input and print its hash for EndPin."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and end."));
    parser.addOptions({lesson, full, pen, hashPin, help, versionOption});
    for (const char *name : kQtValueOptions) {
        // Declared so that parse() below accepts the name; the value is not read here. The value
        // name is what makes the option take an argument.
        QCommandLineOption qt(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    for (const char *name : kQtFlags) {
        QCommandLineOption qt(QString::fromLatin1(name));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    // parse() only reports, where process() would print and exit by itself, so stream and status
    // stay the caller's. It fails on an unknown name and on a value option with nothing after it,
    // such as a closing --lesson.
    if (!parser.parse(arguments)) {
        err << "malvora: " << parser.errorText() << "\n"
            << "Try \"malvora --help\" for the options.\n";
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << "malvora: unexpected argument \"" << parser.positionalArguments().first()
            << "\"\nTry \"malvora --help\" for the options.\n";
        return 2;
    }
    // Help comes before the lesson is checked: "--help --lesson 99" prints this text and returns
    // 0, while an unknown option beside --help has already returned 2. The text is written out by
    // hand, so a changed option has to be changed here and in its declaration above.
    if (parser.isSet(help)) {
        out << "Usage: malvora [options]\n"
               "A drawing course for children.\n\n"
               "Options:\n"
               "  --lesson <n>   start on lesson n, 1 to 42\n"
               "  --fullscreen   open the drawing window full screen\n"
               "  --pen <mode>   held (the default), sticky (a click starts a line, the next\n"
               "                 ends it) or keys (the arrow keys move the pen, Space puts it\n"
               "                 down and lifts it)\n"
               "  --hash-pin     read a PIN from standard input and print its hash, the value\n"
               "                 of EndPin in /etc/malvora/malvora.ini\n"
               "  -h, --help     show this help and end\n"
               "  -v, --version  show the version and end\n\n"
               "See malvora(1) for the machine's settings file and a classroom's switches.\n";
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << "malvora " << version() << '\n';
        return 0;
    }
    if (parser.isSet(hashPin))
        return hashPinFromInput(in, out, err);
    Options options;
    options.fullScreen = parser.isSet(full);
    // Kept as typed, with no check of the word here; without --pen it stays unset, which differs
    // from an empty text.
    if (parser.isSet(pen))
        options.pen = parser.value(pen);
    if (parser.isSet(lesson)) {
        bool ok = false;
        const int n = parser.value(lesson).toInt(&ok);
        // toInt() clears ok for "seven"; 0 and 43 are numbers but fall outside the range. Past
        // this test the value fits qint16, so the narrowing below loses nothing.
        if (!ok || n < Allgemein::kLessonRange.min || n > Allgemein::kLessonRange.max) {
            err << "malvora: --lesson takes a lesson from 1 to 42, not \"" << parser.value(lesson)
                << "\"\n";
            return 2;
        }
        options.lesson = qint16(n);
    }
    current() = options;
    return std::nullopt;
}

const Options &options()
{
    return current();
}

void setOptions(const Options &options)
{
    current() = options;
}

} // namespace CommandLine
