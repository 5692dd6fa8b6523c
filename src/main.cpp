#include "app/allgemein.h"
#include "app/commandline.h"
#include "app/startup.h"
#include "base/guardedapplication.h"
#include "start/startwindows.h"

#include <QTextStream>

#include <cstdio>

namespace {

// A Wayland desktop lets no program place its windows, so the lesson window and the palette
// would open wherever the compositor puts them and could not keep their places. Where the
// desktop offers an X server as well (XWayland), the program runs through it. A platform the
// user chose is kept.
// Returns whether it set the platform.
bool choosePlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!wayland || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    {
        // Read before a display is needed: --help, --hash-pin and a mistake need none.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        QTextStream in(stdin), out(stdout), err(stderr);
        if (const std::optional<int> status = CommandLine::parse(arguments, in, out, err))
            return *status;
    }
    const bool platformChosen = choosePlatform();
    expectDisplay();
    GuardedApplication app(argc, argv);
    // The choice is the program's own: the browser or mail program it opens picks its own.
    if (platformChosen)
        qunsetenv("QT_QPA_PLATFORM");
    prepareApplication(app);
    applySystemSettings();
    // The start window shows the drawing window when it closes.
    Allgemein::Main(startWindows());
    return app.exec();
}
