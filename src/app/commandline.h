#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// The program's command line: --lesson N, --fullscreen, --pen MODE, --hash-pin, --help,
// --version. It is
// read before the application connects to a display, so that --help, --version, --hash-pin
// and a mistake in the line need none. The options Qt itself takes (-platform, -display …) are
// let through to it.
namespace CommandLine {

struct Options
{
    std::optional<qint16> lesson; // the lesson to start on
    bool fullScreen = false;      // the drawing window opens full screen (F11 leaves it)
    std::optional<QString> pen;   // how the pen draws (PenModes), over the setting
};

// Reads `arguments` (the program's name first). Returns the exit status when the program is to
// end here (0 after --help, --version or --hash-pin, which reads the PIN from `in`; 2 after
// a mistake, said on `err`), or nothing when it is to run with options().
std::optional<int> parse(const QStringList &arguments, QTextStream &in, QTextStream &out,
                         QTextStream &err);

const Options &options();
void setOptions(const Options &options); // tests

} // namespace CommandLine
