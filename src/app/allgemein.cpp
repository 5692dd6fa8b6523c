#include "app/allgemein.h"

#include "app/config.h"
#include "app/conversions.h"
#include "app/forms.h"
#include "drawing/frmdraw.h"
#include "errors/procedure.h"
#include "platform/instanceguard.h"

#include <QCoreApplication>
#include <cstdlib>

namespace Allgemein {

QString appPath()
{
    return QCoreApplication::applicationDirPath();
}

void Main()
{
    Procedure proc("Allgemein", "Main");
    proc.step(10, [] {
        // A second copy ends at once: nothing shown, no setting read or written.
        if (InstanceGuard::anotherCopyRunning(QString::fromLatin1(kAppTitle)))
            std::_Exit(0);
    });
    proc.step(20, [] { LoadConfig(); });
    proc.step(30, [] { LangIndex = toInt16(GetOption("Sprache", "0")); });
    proc.step(40, [] {
        if (LangIndex > 10) {
            LangIndex = qint16(LangIndex / 1000);
            SaveOption("Sprache", QString::number(LangIndex));
        }
    });
    proc.step(50, [] {
        static const char *const names[7] = {"deutsch.lng", "english.lng", "swedish.lng",
                                             "italian.lng", "spanish.lng", nullptr,
                                             "french.lng"};
        for (int i = 0; i < 7; ++i)
            LangFiles[i] =
                names[i] ? appPath() + QLatin1Char('/') + QLatin1String(names[i]) : QString();
    });
    proc.step(60, [] { AtStartup = kTrue; });
    // Until the start window shows the drawing window, Main loads it and shows it itself.
    proc.step(80, [] { frmDraw::load(); });
    proc.step(90, [] {
        frmDraw::load()->show();
        DrawWindowShown = kTrue;
    });
}

void ExitProgram()
{
    Procedure proc("Allgemein", "ExitProgram", Procedure::Mode::SkipSilently);
    proc.step(10, [] { SaveConfig(); });
    const QList<Form *> forms = Form::loaded();
    for (qsizetype i = forms.size() - 1; i >= 0; --i)
        proc.step(20, [&] { forms[i]->unload(); });
    // Files are opened and closed within one procedure, so none is left open here.
    proc.step(40, [] {
        if (!Form::loaded().isEmpty())
            std::_Exit(0);
    });
    QCoreApplication::quit();
}

} // namespace Allgemein
