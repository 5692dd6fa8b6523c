#include "app/startup.h"
#include "base/resources.h"

#include "base/procedure.h"
#include "errors/errptnr.h"

#include <QApplication>
#include <QIcon>

void prepareApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("malvora"));
    app.setApplicationVersion(QStringLiteral("%1.%2.%3")
                                  .arg(MALVORA_VERSION_MAJOR)
                                  .arg(MALVORA_VERSION_MINOR)
                                  .arg(MALVORA_VERSION_PATCH));
    app.setQuitOnLastWindowClosed(false); // the program ends through ExitProgram only
    // A child's mouse may report a thousand times a second: every reported point must reach the
    // canvas's stroke, so moves are not merged on their way there.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    malvoraInitResources();
    app.setWindowIcon(QIcon(QStringLiteral(":/cursor/101.cur")));
    Procedure::setHandler([](const QString &module, const QString &procedure) {
        return answerFromIndex(ErrPtnr::load()->OnError(module, procedure));
    });
}
