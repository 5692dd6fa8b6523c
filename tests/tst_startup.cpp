#include "app/allgemein.h"
#include "app/config.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "base/forms.h"
#include "base/procedure.h"
#include "drawing/frmdraw.h"
#include "platform/instanceguard.h"
#include "platform/settingsstore.h"
#include "reportrecorder.h"
#include "settingsfixture.h"
#include "writefailures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Allgemein;

void malvoraInitResources();
using namespace SettingsFixture;

namespace {
// Start-up with the drawing window shown as soon as it has loaded.
StartWindows drawingWindowOnly()
{
    StartWindows windows;
    windows.loadDrawWindow = [] { frmDraw::load()->show(); };
    return windows;
}
} // namespace

// A window that records its own unload step.
class RecordingForm : public QWidget, public Form
{
public:
    RecordingForm(QString name, QStringList *log) : Form(this), m_name(std::move(name)), m_log(log)
    {
    }

protected:
    void Form_Unload() override
    {
        const QString ini = SettingsStore::GetSetting("Malvora V", "Optionen", "Gitter", "absent");
        *m_log << m_name + ":" + ini;
    }

private:
    QString m_name;
    QStringList *m_log;
};

// Start-up and shutdown: the language setting, the table of language files, the one-copy guard,
// and the order of the shutdown steps.
class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    ReportRecorder m_recorder{Answer::Ignore};

private Q_SLOTS:
    void initTestCase()
    {
        malvoraInitResources(); // the lesson window that the drawing window shows needs them
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
    }

    void init() { m_recorder.clear(); }

    void aStaleGuardDoesNotBlockTheNextStart()
    {
        // A guard left by a copy that crashed: its process no longer runs.
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        QFile lock(m_runtime.path() + "/Malvora V.lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\nmalvora\n" +
                   QHostInfo::localHostName().toUtf8() + "\n");
        lock.close();
        QVERIFY(!InstanceGuard::anotherCopyRunning("Malvora V"));
        QFile held(m_runtime.path() + "/Malvora V.lock");
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(held.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
    }

    // Files that a guard's place may hold when no copy runs: a guard that names no running copy
    // of the program on this host is taken over, whatever it holds; a link is taken away, and
    // what it led to stays as it was.
    void leftoverGuardFilesAreTakenOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("an empty file") << "empty";
        QTest::newRow("a file of garbage") << "garbage";
        QTest::newRow("a guard naming another host") << "host";
        QTest::newRow("a link to nothing") << "dangling";
        QTest::newRow("a link to a file elsewhere") << "link";
        QTest::newRow("an empty folder") << "folder";
    }
    void leftoverGuardFilesAreTakenOver()
    {
        QFETCH(QString, kind);
        InstanceGuard::release();
        const QString guard = m_runtime.path() + "/Malvora V.lock";
        const QString elsewhere = m_config.filePath("elsewhere");
        QFile::remove(guard); // whatever a row before may have left
        QDir().rmdir(guard);
        QFile file(guard);
        if (kind == "empty")
            QVERIFY(file.open(QIODevice::WriteOnly));
        else if (kind == "garbage")
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("\x01\xfe garbage\n\n") > 0);
        else if (kind == "host")
            QVERIFY(file.open(QIODevice::WriteOnly) &&
                    file.write(QByteArray::number(QCoreApplication::applicationPid()) +
                               "\nmalvora\nanother-host.example\n") > 0);
        else if (kind == "dangling")
            QVERIFY(QFile::link(m_config.filePath("nothing"), guard));
        else if (kind == "link") {
            QFile target(elsewhere);
            QVERIFY(target.open(QIODevice::WriteOnly) && target.write("a file of the user's") > 0);
            target.close();
            QVERIFY(QFile::link(elsewhere, guard));
        } else
            QVERIFY(QDir().mkdir(guard));
        file.close();

        QVERIFY(!InstanceGuard::anotherCopyRunning("Malvora V"));
        QVERIFY(!QFileInfo(guard).isSymLink());
        QFile held(guard);
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(held.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
        if (kind == "link") {
            QFile target(elsewhere);
            QVERIFY(target.open(QIODevice::ReadOnly));
            QCOMPARE(target.readAll(), QByteArray("a file of the user's"));
            target.remove();
        }
    }

    // A guard held by a running copy ends the next one; once it is given up, the next starts.
    void aGuardHeldByARunningCopyEndsTheNext()
    {
        InstanceGuard::release();
        const QByteArray guard = QFile::encodeName(m_runtime.path() + "/Malvora V.lock");
        const int running = ::open(guard.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(running >= 0);
        QCOMPARE(::flock(running, LOCK_EX | LOCK_NB), 0);
        QVERIFY(InstanceGuard::anotherCopyRunning("Malvora V"));
        ::close(running);
        QVERIFY(!InstanceGuard::anotherCopyRunning("Malvora V"));
    }

    // The guard lives in a folder of the user's own only: the runtime folder where it is the
    // user's and private, else one in the home; never a folder others may write to.
    void theGuardLivesInAFolderOfTheUsersOwn_data()
    {
        QTest::addColumn<QString>("runtime"); // the runtime folder's mode, "unset" or "relative"
        QTest::addColumn<bool>("used");       // whether the guard lies there
        QTest::newRow("a private runtime folder") << "700" << true;
        QTest::newRow("a runtime folder others may write to") << "1777" << false;
        QTest::newRow("a runtime folder others may read") << "755" << false;
        QTest::newRow("no runtime folder") << "unset" << false;
        QTest::newRow("a relative runtime folder") << "relative" << false;
    }
    void theGuardLivesInAFolderOfTheUsersOwn()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, used);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_STATE_HOME");
        const QString folder = home.filePath("run");
        QVERIFY(QDir().mkdir(folder));
        if (runtime == "unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else if (runtime == "relative")
            qputenv("XDG_RUNTIME_DIR", "run");
        else {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), runtime.toUInt(nullptr, 8)), 0);
        }
        const QString chosen = InstanceGuard::folder();
        qputenv("HOME", oldHome);
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        const QString state = home.filePath(".local/state/malvora");
        QCOMPARE(chosen, used ? folder : state);
        if (!used)
            QCOMPARE(QFileInfo(state).permissions() & 0x7077, QFile::Permissions(0x7000));
    }

    // With no runtime folder, Qt's own fallback is a folder in /tmp that anyone may have made
    // first, and then /tmp itself, where anyone may leave a guard that the user cannot remove.
    // Another user's guard there never keeps the user's copy from starting. (root: the test
    // becomes another user for it.)
    void anotherUsersGuardInTheSharedTempFolderBlocksNothing()
    {
        if (geteuid() != 0)
            QSKIP("only root can play two users here");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString tmp = base.filePath("tmp");
        const QString home = base.filePath("home");
        QVERIFY(QDir().mkdir(tmp) && QDir().mkdir(home) && QDir().mkdir(tmp + "/runtime-nobody"));
        QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(tmp).constData(), 01777), 0);
        QCOMPARE(::chown(QFile::encodeName(home).constData(), 65534, 65534), 0);
        QFile planted(tmp + "/Malvora V.lock"); // another user's, naming a process that is gone
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("999999\nmalvora\n" + QHostInfo::localHostName().toUtf8() + "\n");
        planted.close();
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("HOME", QFile::encodeName(home));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_STATE_HOME");
        InstanceGuard::release();
        bool blocked = true;
        QString folder;
        {
            WriteFailures::AsUnprivilegedUser nobody;
            QVERIFY(nobody.enforced());
            blocked = InstanceGuard::anotherCopyRunning("Malvora V");
            folder = InstanceGuard::folder();
            InstanceGuard::release();
        }
        qputenv("HOME", oldHome);
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        QVERIFY(!blocked);
        QCOMPARE(folder, home + "/.local/state/malvora");
    }

    void languageSetting_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("langIndex");
        QTest::addColumn<QByteArray>("after"); // the Sprache line afterwards, empty for none
        QTest::newRow("none stored") << QByteArray() << 0 << QByteArray();
        QTest::newRow("1000 becomes English")
            << QByteArray("Sprache=1000") << 1 << QByteArray("Sprache=1");
        QTest::newRow("2999 becomes Swedish")
            << QByteArray("Sprache=2999") << 2 << QByteArray("Sprache=2");
        QTest::newRow("5 has no language")
            << QByteArray("Sprache=5") << 5 << QByteArray("Sprache=5");
    }
    void languageSetting()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, langIndex);
        QFETCH(QByteArray, after);
        QFile::remove(iniPath());
        if (!stored.isEmpty())
            QVERIFY(writeIni("[Optionen]\n" + stored + "\n"));
        const QByteArray before = readIni();
        Main(drawingWindowOnly());
        QCOMPARE(int(LangIndex), langIndex);
        QVERIFY(m_recorder.reports().isEmpty());
        const QByteArray ini = readIni();
        if (after.isEmpty())
            QVERIFY(!QFile::exists(iniPath())); // a first start writes nothing
        else if (after == stored)
            QCOMPARE(ini, before);
        else
            QCOMPARE(ini, QByteArray("[Optionen]\n" + after + "\n"));
        QVERIFY(frmDraw::loadedInstance());
        QVERIFY(frmDraw::loadedInstance()->isVisible());
        QCOMPARE(AtStartup, kTrue);
    }

    void languageFilesLieBesideTheProgram()
    {
        Main(drawingWindowOnly());
        const QString dir = QCoreApplication::applicationDirPath();
        QCOMPARE(LangFiles[0], dir + "/deutsch.lng");
        QCOMPARE(LangFiles[1], dir + "/english.lng");
        QCOMPARE(LangFiles[2], dir + "/swedish.lng");
        QCOMPARE(LangFiles[3], dir + "/italian.lng");
        QCOMPARE(LangFiles[4], dir + "/spanish.lng");
        QCOMPARE(LangFiles[5], QString());
        QCOMPARE(LangFiles[6], dir + "/french.lng");
    }

    void aLanguageThatIsNoNumberIsReportedAndGermanIsStored()
    {
        QVERIFY(writeIni("[Optionen]\nSprache=Deutsch\n"));
        LangIndex = 3;
        Main(drawingWindowOnly());
        QCOMPARE(m_recorder.briefs(), QStringList{"Main:30:13"});
        QCOMPARE(LangIndex, qint16(0));
        QCOMPARE(readIni(), QByteArray("[Optionen]\nSprache=0\n"));
    }

    // An index that names no language file, even after values above 10 are divided by 1000, is
    // reported once by Main, whatever the answer; German takes its place and is stored, and no
    // text lookup fails afterwards.
    void aLanguageOutsideTheTableIsReportedOnceAndGermanIsStored_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QByteArray>("after"); // how the file begins afterwards
        const QByteArray german = "[Optionen]\nSprache=0\n";
        QTest::newRow("-1") << QByteArray("Sprache=-1") << Answer::Ignore << german;
        QTest::newRow("7") << QByteArray("Sprache=7") << Answer::Ignore << german;
        QTest::newRow("10") << QByteArray("sprache=10") << Answer::Ignore
                            << QByteArray("[Optionen]\nsprache=0\n");
        QTest::newRow("9999, reduced to 9")
            << QByteArray("Sprache=9999") << Answer::Ignore << german;
        QTest::newRow("7000, reduced to 7")
            << QByteArray("Sprache=7000") << Answer::Ignore << german;
        QTest::newRow("32767") << QByteArray("Sprache=32767") << Answer::Ignore << german;
        QTest::newRow("-32768") << QByteArray("Sprache=-32768") << Answer::Ignore << german;
        QTest::newRow("9999 answered Retry")
            << QByteArray("Sprache=9999") << Answer::Retry << german;
        QTest::newRow("9999 answered Cancel: nothing written")
            << QByteArray("Sprache=9999") << Answer::Cancel
            << QByteArray("[Optionen]\nSprache=9999\n");
    }
    void aLanguageOutsideTheTableIsReportedOnceAndGermanIsStored()
    {
        QFETCH(QByteArray, stored);
        QFETCH(Answer, answer);
        QFETCH(QByteArray, after);
        QVERIFY(writeIni("[Optionen]\n" + stored + "\n"));
        m_recorder.answerWith(answer);
        Main(drawingWindowOnly());
        m_recorder.answerWith(Answer::Ignore);
        QCOMPARE(m_recorder.briefs(), QStringList{"Main:40:9"});
        QCOMPARE(LangIndex, qint16(0));
        QVERIFY2(readIni().startsWith(after), readIni().constData());
        m_recorder.clear();
        GetLang(TextId::Title); // the lookup that failed at every text before
        QVERIFY(m_recorder.reports().isEmpty());
        if (answer == Answer::Cancel)
            return;
        Main(drawingWindowOnly()); // the next start is clean
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(LangIndex, qint16(0));
    }

    void retryWritesTheReducedLanguage()
    {
        QVERIFY(writeIni("[Optionen]\r\nSprache=2000\r\n"));
        const QString folder = QFileInfo(iniPath()).absolutePath();
        if (!SettingsFixture::lockFolder(folder))
            QSKIP("the settings folder cannot be made unwritable here");
        bool unlocked = false;
        m_recorder.beforeAnswer([&] { unlocked = SettingsFixture::unlockFolder(folder); });
        m_recorder.answerWith({Answer::Retry, Answer::Cancel});
        Main(drawingWindowOnly());
        m_recorder.beforeAnswer(nullptr);
        QVERIFY(unlocked);
        QCOMPARE(m_recorder.reports().size(), 1);
        QCOMPARE(m_recorder.reports().first().line, 41);
        QCOMPARE(LangIndex, qint16(2));
        QCOMPARE(readIni(), QByteArray("[Optionen]\r\nSprache=2\r\n"));
    }

    void shutdownSavesBeforeUnloadingFromTheLastLoaded()
    {
        QFile::remove(iniPath());
        Main(drawingWindowOnly());
        QStringList log;
        new RecordingForm("first", &log);
        new RecordingForm("second", &log);
        const int loaded = int(Form::loaded().size());
        QVERIFY(loaded >= 3); // the drawing window and the two above
        ExitProgram();
        QCOMPARE(log, QStringList({"second:-1", "first:-1"}));
        QVERIFY(Form::loaded().isEmpty());
        // the section, all seven keys, the lesson window's position and the screen it was on
        QCOMPARE(readIni().count('\n'), 11);
        QVERIFY(readIni().contains("\r\nScreen="));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frmDraw::loadedInstance(), nullptr);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
