// The print support as the program gets it: a module loaded at the first print, from the
// program's folder or the installed layout's library folder, and a print command that fails as
// a printer error where the module cannot be had.
#include "app/allgemein.h"
#include "controls/vbebutton.h"
#include "drawing/frmdraw.h"
#include "drawing/toolbarcommands.h"
#include "errors/protocolprinter.h"
#include "modulefixture.h"
#include "platform/programfolders.h"
#include "print/drucker.h"
#include "print/printsupport.h"
#include "print/printthread.h"
#include "reportrecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

void malvoraInitResources();

class TestPrintSupport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    ReportRecorder m_recorder{Answer::Cancel};

    static QString builtModule() { return ModuleFixture::builtModule("malvoraprint.so"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
        // No print server: the no-printer case, whatever this machine has installed.
        qputenv("CUPS_SERVER", m_root.filePath("no-cups.sock").toUtf8());
        QVERIFY2(QFile::exists(builtModule()), qPrintable(builtModule()));
    }

    void cleanup()
    {
        Drucker::setPrintModuleFile(QString());
        ProgramFolders::setProgramFolder(QString());
        m_recorder.clear();
    }

    void theBuiltModuleLoadsAndFindsNoPrinter()
    {
        QString why;
        Drucker::PrintSupport *support = Drucker::loadPrintModule(builtModule(), &why);
        QVERIFY2(support, qPrintable(why));
        QVERIFY(!support->measureDefaultPrinter());
        QVERIFY(!support->startPage(QStringLiteral("page"), QStringLiteral("Serif")));
        QCOMPARE(support->printLines({QStringLiteral("a line")}, QStringLiteral("job")),
                 Drucker::PrintOutcome::NoPrinter);
        // Loaded again, it is the same module.
        QCOMPARE(Drucker::loadPrintModule(builtModule()), support);
    }

    void whatIsNotThePrintModuleIsNotLoaded_data()
    {
        ModuleFixture::addNotTheModuleRows(QStringLiteral("malvoraprint.so"));
    }
    void whatIsNotThePrintModuleIsNotLoaded()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        const QString path = ModuleFixture::rowFile(m_root, file, content);
        QVERIFY(!path.isEmpty());
        QString why;
        QCOMPARE(Drucker::loadPrintModule(path, &why), nullptr);
        QVERIFY(!why.isEmpty());
        QFile::remove(m_root.filePath(QStringLiteral("malvoraprint.so")));
    }

    void theProgramLooksBesideItselfOrInTheLibraryFolder()
    {
        // A copy in a folder of its own has the module beside the program.
        const QString own = m_root.filePath(QStringLiteral("own"));
        QVERIFY(QDir().mkpath(own));
        ProgramFolders::setProgramFolder(own);
        QCOMPARE(ProgramFolders::moduleFolder(), own);
        // A shared copy has it in the library folder of the install rules.
        const QString prefix = m_root.filePath(QStringLiteral("prefix"));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/malvora")));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
        ProgramFolders::setProgramFolder(prefix + QStringLiteral("/bin"));
        QVERIFY(ProgramFolders::moduleFolder().startsWith(prefix + QStringLiteral("/lib")));
        QVERIFY(ProgramFolders::moduleFolder().endsWith(QStringLiteral("/malvora")));
    }

    void withoutTheModulePrintingIsAPrinterError()
    {
        Drucker::setPrintModuleFile(m_root.filePath(QStringLiteral("gone/malvoraprint.so")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Printing is not available: .*"));
        QCOMPARE(Drucker::printSupport(), nullptr);

        // The drawing: reported as the print command's printer error; the margins stay 0.
        malvoraInitResources();
        Allgemein::SoundOn = kFalse;
        frmDraw *form = frmDraw::load();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::mouseClick(form->button(ToolButton::Print), Qt::LeftButton);
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:500:482"});
        const Drucker::Margins margins = form->printMargins();
        QCOMPARE(margins.left + margins.right + margins.top + margins.bottom, 0);
        // A second print fails the same way.
        QTest::mouseClick(form->button(ToolButton::Print), Qt::LeftButton);
        QCOMPARE(m_recorder.briefs(),
                 QStringList({"vbeButton_Click:500:482", "vbeButton_Click:500:482"}));

        // The error protocol: not printed, which the dialog says as for a printer that failed.
        QCOMPARE(ProtocolPrinter::print({QStringLiteral("a line")}, QStringLiteral("job")),
                 ProtocolPrinter::Outcome::Failed);
    }

    void theMarginsAreMeasuredAtTheFirstPrintThroughTheModule()
    {
        // The module that the program loads, in place of the print code linked into this test:
        // no printer here, so the margins stay 0 and the print is a printer error.
        Drucker::setPrintModuleFile(builtModule());
        QVERIFY(Drucker::printSupport());
        qint16 left = 7, right = 7, top = 7, bottom = 7;
        Drucker::GetPrinterMargins(left, right, top, bottom);
        QCOMPARE(QList<int>({left, right, top, bottom}), QList<int>({7, 7, 7, 7}));
        QVERIFY(m_recorder.reports().isEmpty()); // silently
    }

    void aCallThatHoldsThePrintThreadIsGivenUpInTime()
    {
        using namespace std::chrono_literals;
        Drucker::PrintThread &thread = Drucker::PrintThread::instance();
        QVERIFY(thread.run([] {})); // a call that ends is waited for
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(10);

        // A call held as by a print server that does not answer: given up at its time, the
        // event loop turning meanwhile.
        const auto held = std::make_shared<std::atomic<bool>>(true);
        const auto released = std::make_shared<std::atomic<bool>>(false);
        // What the call keeps alive (a printer, a page) is released with it, on its thread.
        auto keep =
            std::shared_ptr<void>(nullptr, [released, ui = std::this_thread::get_id()](void *) {
                *released = std::this_thread::get_id() != ui;
            });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!thread.run(
            [held, keep = std::move(keep)] {
                while (*held)
                    std::this_thread::sleep_for(1ms);
            },
            300ms));
        QVERIFY2(clock.elapsed() >= 300 && clock.elapsed() < 3000,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));

        // The next call waits only a moment for the thread, and is then given up unrun.
        const auto ran = std::make_shared<std::atomic<bool>>(false);
        clock.restart();
        QVERIFY(!thread.run([ran] { *ran = true; }));
        const qint64 stuckLimit = Drucker::PrintThread::kStuckLimit.count();
        QVERIFY2(clock.elapsed() >= stuckLimit && clock.elapsed() < stuckLimit + 2000,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!*released);

        // Once the held call ends, what it kept is released and the thread takes calls again;
        // the call given up before it started never runs.
        *held = false;
        QVERIFY(thread.run([] {}));
        QVERIFY(*released);
        QVERIFY(!*ran);
    }
};

QTEST_MAIN(TestPrintSupport)
#include "tst_printsupport.moc"
