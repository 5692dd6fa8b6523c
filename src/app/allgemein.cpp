#include "app/allgemein.h"

#include "app/config.h"
#include "app/conversions.h"
#include "app/langtable.h"
#include "base/forms.h"
#include "base/procedure.h"
#include "platform/instanceguard.h"
#include "platform/programfolders.h"

#include <QCoreApplication>
#include <QTimer>

namespace Allgemein {

namespace {
void leaveStartup();
}

QString appPath()
{
    return ProgramFolders::filesFolder();
}

void Main(const StartWindows &windows)
{
    Procedure proc("Allgemein", "Main");
    proc.step(10, [] {
        // A second copy ends at once: nothing shown, no setting read or written.
        if (InstanceGuard::anotherCopyRunning(QString::fromLatin1(kAppTitle)))
            endProgramNow();
    });
    proc.step(20, [] { LoadConfig(); });
    // A stored language that is no number, or that names no slot of LangFiles even after the
    // reduction, is reported once here; German, the default, takes its place and is stored, so
    // that neither this start nor the next fails at every text.
    bool rewrite = false;
    proc.step(30, [&] {
        const QString stored = GetOption("Sprache", "0");
        LangIndex = 0;
        rewrite = true;
        LangIndex = toInt16(stored);
        rewrite = false;
    });
    proc.step(40, [&] {
        if (LangIndex > 10) {
            LangIndex = qint16(LangIndex / 1000);
            rewrite = true;
        }
        if (LangIndex < 0 || std::size_t(LangIndex) >= LangFiles.size()) {
            LangIndex = 0;
            rewrite = true;
            throw Failure::subscriptOutOfRange();
        }
    });
    proc.step(41, [&] {
        if (rewrite)
            SaveOption("Sprache", QString::number(LangIndex));
    });
    proc.step(50, [] { LangFiles = LangTable::filesIn(appPath()); });
    proc.step(60, [] { AtStartup = kTrue; });
    proc.step(70, [&] {
        if (windows.showStartWindow)
            windows.showStartWindow();
    });
    proc.step(80, [&] {
        if (windows.loadDrawWindow)
            windows.loadDrawWindow();
    });
    if (proc.left())
        leaveStartup();
}

namespace {
// Start-up was left before the program could be used: every window goes, nothing is saved.
void leaveStartup()
{
    const QList<Form *> forms = Form::loaded();
    for (qsizetype i = forms.size() - 1; i >= 0; --i)
        forms[i]->unload();
    // Before the event loop runs, quit() would be lost; queued, it ends the loop as it starts.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
} // namespace

void ExitProgram()
{
    Procedure proc("Allgemein", "ExitProgram", Procedure::Mode::SkipSilently);
    // The options and the windows' places go to the settings file in one write.
    saveOptionsTogether([&proc] {
        proc.step(10, [] { SaveConfig(); });
        const QList<Form *> forms = Form::loaded();
        for (qsizetype i = forms.size() - 1; i >= 0; --i)
            proc.step(20, [&] { forms[i]->unload(); });
    });
    // Files are opened and closed within one procedure, so none is left open here.
    proc.step(40, [] {
        if (!Form::loaded().isEmpty())
            endProgramNow();
    });
    QCoreApplication::quit();
}

} // namespace Allgemein
