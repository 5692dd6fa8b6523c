#include "app/allgemein.h"
#include "app/startup.h"
#include "start/startwindows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    expectDisplay();
    QApplication app(argc, argv);
    prepareApplication(app);
    // The start window shows the drawing window when it closes.
    Allgemein::Main(startWindows());
    return app.exec();
}
