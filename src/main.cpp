#include "app/allgemein.h"
#include "app/startup.h"
#include "start/startwindows.h"

#include <QApplication>

namespace {

// A Wayland desktop lets no program place its windows, so the lesson window and the palette
// would open wherever the compositor puts them and could not keep their places. Where the
// desktop offers an X server as well (XWayland), the program runs through it. A platform the
// user chose is kept.
void choosePlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char *argv[])
{
    choosePlatform();
    expectDisplay();
    QApplication app(argc, argv);
    prepareApplication(app);
    // The start window shows the drawing window when it closes.
    Allgemein::Main(startWindows());
    return app.exec();
}
