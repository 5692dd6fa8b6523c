#include "app/startup.h"
#include "base/resources.h"

#include "app/allgemein.h"
#include "app/config.h"
#include "app/systemsettings.h"
#include "base/forms.h"
#include "base/procedure.h"
#include "errors/errptnr.h"
#include "platform/desktop.h"
#include "platform/endsignals.h"
#include "platform/instanceguard.h"
#include "platform/programfolders.h"

#include <QApplication>
#include <QIcon>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void()> g_keepAtOutsideEnd;

// The end of a session by a signal: as the end question's Yes, without asking. Inside a modal
// dialog's event loop the code that opened the dialog would go on once it closes, with its
// windows gone; the program therefore ends there as soon as the options are saved.
void endBySignal()
{
    // A dialog open at start-up runs the only event loop there is so far.
    const bool inDialog =
        QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1;
    if (g_keepAtOutsideEnd)
        g_keepAtOutsideEnd();
    Allgemein::ExitProgram();
    if (inDialog) {
        InstanceGuard::release();
        std::_Exit(0);
    }
}

// Qt ends the program with exit() when it loses its display. The options are saved then if the
// program was still running (its windows loaded); nothing can be shown any more, so a failure
// is passed over.
void saveOptionsAtLostDisplay()
{
    if (Form::loaded().isEmpty())
        return;
    Procedure::setHandler([](const QString &, const QString &) { return Answer::Ignore; });
    if (g_keepAtOutsideEnd)
        g_keepAtOutsideEnd();
    Allgemein::SaveConfig();
}

QtMessageHandler g_previousHandler = nullptr;
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> g_heldMessages;

// While the application connects to its display, Qt's messages are held back; when it finds
// none, Qt would end with a fatal message (a core dump and a page of advice): one line instead.
void whileConnecting(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        g_heldMessages.append({type, QByteArray(context.category), message});
        return;
    }
    std::fputs("malvora: no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?)\n",
               stderr);
    std::_Exit(1);
}

} // namespace

void applySystemSettings()
{
    const QString path = ProgramFolders::systemSettingsFile();
    SystemSettings::load(path);
    const SystemSettings::Classroom &rules = SystemSettings::classroom();
    Desktop::setWebAllowed(!rules.noWeb);
    ErrPtnr::setEndAllowed(!rules.noEnd);
    if (rules.pictures.isEmpty())
        return;
    QString why;
    const QString folder = ProgramFolders::expandPicturesPattern(
        rules.pictures, ProgramFolders::userName(), ProgramFolders::homeFolder(), &why);
    if (!folder.isEmpty() && !ProgramFolders::isUsersOwnOrMissing(folder))
        why = QStringLiteral("%1 is not the user's own folder").arg(folder);
    if (why.isEmpty()) {
        ProgramFolders::setPicturesFolder(folder);
        return;
    }
    const QByteArray line = "malvora: " + path.toUtf8() + ": Pictures=" + rules.pictures.toUtf8() +
                            " is refused (" + why.toUtf8() +
                            "); the drawings go to the usual pictures folder\n";
    std::fputs(line.constData(), stderr);
}

void setKeepAtOutsideEnd(std::function<void()> keep)
{
    g_keepAtOutsideEnd = std::move(keep);
}

void expectDisplay()
{
    g_previousHandler = qInstallMessageHandler(whileConnecting);
}

void prepareApplication(QApplication &app)
{
    // Connected: the messages held back go where they would have gone.
    qInstallMessageHandler(g_previousHandler);
    for (const HeldMessage &held : std::as_const(g_heldMessages)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    g_heldMessages.clear();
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
    EndSignals::install(&app, endBySignal);
    // Registered once the program runs: what exit() destroys before it runs was made earlier.
    QTimer::singleShot(0, &app, [] { std::atexit(saveOptionsAtLostDisplay); });
}
