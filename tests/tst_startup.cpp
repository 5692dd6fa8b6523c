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

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
