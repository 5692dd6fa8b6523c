#include "app/allgemein.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);
    Allgemein::Main();
    return app.exec();
}
