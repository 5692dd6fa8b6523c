#include "app/allgemein.h"
#include "app/startup.h"
#include "drawing/frmdraw.h"
#include "palette/frmcolor.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);
    frmDraw::showPalette = [] { frmColor::showOwned(); };
    Allgemein::StartWindows windows;
    // Until the start window exists, the drawing window is shown as soon as it has loaded.
    windows.loadDrawWindow = [] {
        frmDraw::load()->show();
        Allgemein::DrawWindowShown = kTrue;
    };
    Allgemein::Main(windows);
    return app.exec();
}
