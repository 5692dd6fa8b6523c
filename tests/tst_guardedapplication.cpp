/*
 * Throws exceptions out of code that the event loop calls, by way of a timer, a queued call, a
 * mouse press and a button click, and checks how GuardedApplication reports them and obeys the
 * answer. A test puts its code into m_body, calls enter() and then waits with the QTRY macros,
 * which run the event loop; m_body is called from there and not from enter(). The recorder answers
 * in place of the dialog and keeps the reports that the tests compare.
 */
#include "base/guardedapplication.h"
#include "base/procedure.h"

#include "reportrecorder.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <new>
#include <stdexcept>

// A window whose press handler runs what the test gives it.
class PressWindow final : public QWidget
{
    Q_OBJECT
public:
    std::function<void()> onPress;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        // Calling an empty std::function throws, which would itself count as a failure.
        if (onPress)
            onPress();
    }
};

// Failures that no numbered statement traps, thrown where the event loop enters the program: each
// reaches the error dialog as a statement's does, and the event loop goes on.
class TestGuardedApplication : public QObject
{
    Q_OBJECT

    enum Entry { TimerSlot, QueuedCall, EventHandler, ButtonClick };
    enum Thrown { PathFailure, NoMemory, BadIndex, StandardError, NoClass };

    ReportRecorder m_recorder{Answer::Ignore};
    PressWindow m_window;
    // The window owns the button as its child, so m_window has to be declared first and nothing
    // deletes m_button by hand.
    QPushButton *m_button = new QPushButton(QStringLiteral("Go"), &m_window);
    QTimer m_timer;
    // Receives the queued call; its class gives that report the names QObject and
    // QObject_MetaCall.
    QObject m_context;
    // The function holds references to locals of the running test, so a test has to see its last
    // entry run before it returns.
    std::function<void()> m_body; // what the entry runs

    // The first kind is reported with its own number, 76. The standard exceptions are told apart
    // by class, giving 7 or 9, and the rest become 5. The int does not derive from std::exception,
    // so a handler for that class alone would miss it.
    static void raise(Thrown thrown)
    {
        switch (thrown) {
        case PathFailure:
            throw Failure::pathNotFound();
        case NoMemory:
            throw std::bad_alloc();
        case BadIndex:
            throw std::out_of_range("index");
        case StandardError:
            throw std::runtime_error("other");
        case NoClass:
            throw 42;
        }
    }

    // Posting, unlike sending, leaves the delivery to the event loop, and the queue takes
    // ownership of the event, so it is not deleted here. The point is the middle of the widget,
    // (40, 15) for the button of 80 by 30.
    static void post(QWidget *to, QEvent::Type type)
    {
        const QPointF at(to->width() / 2, to->height() / 2);
        QCoreApplication::postEvent(to,
                                    new QMouseEvent(type, at, to->mapToGlobal(at), Qt::LeftButton,
                                                    Qt::LeftButton, Qt::NoModifier));
    }

    // Starts the entry from the event loop; it runs once control returns there.
    void enter(Entry entry)
    {
        switch (entry) {
        case TimerSlot:
            m_timer.start(1);
            break;
        case QueuedCall:
            QMetaObject::invokeMethod(
                &m_context, [this] { m_body(); }, Qt::QueuedConnection);
            break;
        case EventHandler:
            post(&m_window, QEvent::MouseButtonPress);
            break;
        case ButtonClick:
            // A push button emits clicked at the release, so both events are needed and the
            // failure is reported under the release.
            post(m_button, QEvent::MouseButtonPress);
            post(m_button, QEvent::MouseButtonRelease);
            break;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A repeating timer would run m_body again every millisecond and spoil the counts of runs.
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_body(); });
        m_window.onPress = [this] { m_body(); };
        connect(m_button, &QPushButton::clicked, this, [this] { m_body(); });
        m_button->setGeometry(100, 100, 80, 30);
        m_window.resize(300, 200);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void init()
    {
        m_recorder.answerWith(Answer::Ignore);
        m_recorder.beforeAnswer(nullptr);
        m_recorder.clear();
    }

    void aFailureOutsideAStepReachesTheDialogAndTheLoopGoesOn_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("brief"); // procedure:line:number
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("description");
        QTest::newRow("a timer's slot that finds no folder reports path not found")
            << int(TimerSlot) << int(PathFailure) << "QTimer_Timer:0:76"
            << "QTimer"
            << "Path not found";
        QTest::newRow("a queued call that runs out of memory reports out of memory")
            << int(QueuedCall) << int(NoMemory) << "QObject_MetaCall:0:7"
            << "QObject"
            << "Out of memory";
        QTest::newRow("an event handler past the end of a list reports subscript out of range")
            << int(EventHandler) << int(BadIndex) << "PressWindow_MouseButtonPress:0:9"
            << "PressWindow"
            << "Subscript out of range";
        QTest::newRow("a button's click slot with another exception reports an invalid call")
            << int(ButtonClick) << int(StandardError) << "QPushButton_MouseButtonRelease:0:5"
            << "PressWindow"
            << "Invalid procedure call or argument";
        QTest::newRow("a timer's slot that throws no class at all reports an invalid call")
            << int(TimerSlot) << int(NoClass) << "QTimer_Timer:0:5"
            << "QTimer"
            << "Invalid procedure call or argument";
    }
    void aFailureOutsideAStepReachesTheDialogAndTheLoopGoesOn()
    {
        QFETCH(int, entry);
        QFETCH(int, thrown);
        QFETCH(QString, brief);
        QFETCH(QString, module);
        QFETCH(QString, description);
        int runs = 0;
        m_body = [&] {
            // The first run throws and the second does not, so a second run with still one report
            // shows that the entry works again.
            if (++runs == 1)
                raise(Thrown(thrown));
        };
        enter(Entry(entry));
        QTRY_COMPARE(m_recorder.reports().size(), 1);
        QCOMPARE(m_recorder.briefs(), QStringList{brief});
        QCOMPARE(m_recorder.reports().first().module, module);
        QCOMPARE(m_recorder.reports().first().description, description);
        // The loop goes on, and the same way in works again.
        enter(Entry(entry));
        QTRY_COMPARE(runs, 2);
        QCOMPARE(m_recorder.reports().size(), 1);
    }

    // Retry delivers the event once more, as often as answered (here the queued call; a single
    // shot timer, once it has fired, takes its event again as a stray one); End ends the
    // program.
    void theAnswerIsObeyed_data()
    {
        QTest::addColumn<QList<int>>("answers"); // button indexes
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("ends");
        // Runs one and two throw and are each answered with index 0; the third succeeds, so the
        // last index, 1, is not used. That makes three runs but two reports.
        QTest::newRow("retry twice runs the call three times") << QList<int>{0, 0, 1} << 3 << 0;
        QTest::newRow("cancel runs it once") << QList<int>{2} << 1 << 0;
        QTest::newRow("end ends the program") << QList<int>{3} << 1 << 1;
    }
    void theAnswerIsObeyed()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, runs);
        QFETCH(int, ends);
        QList<Answer> given;
        for (int index : answers)
            given << answerFromIndex(qint16(index));
        m_recorder.answerWith(given);
        int ran = 0;
        bool done = false;
        m_body = [&] {
            if (++ran < 3)
                throw Failure::badFileName();
            done = true;
        };
        enter(QueuedCall);
        QTRY_VERIFY(!m_recorder.reports().isEmpty());
        QTRY_COMPARE(ran, runs);
        QCOMPARE(done, runs == 3);
        QCOMPARE(m_recorder.reports().size(), qMin(runs, 2));
        QCOMPARE(m_recorder.ends(), ends);
    }

    // A step's failure is reported by its step alone; the rest of the slot runs after Ignore.
    void aFailureInAStepIsReportedByItsStep()
    {
        bool after = false;
        m_body = [&] {
            Procedure proc("frmDraw", "vbeButton_Click");
            proc.step(260, [] { throw Failure::pathNotFound(); });
            after = true;
        };
        enter(ButtonClick);
        QTRY_VERIFY(after);
        // One entry in the list means that the failure did not travel on to be reported again as
        // QPushButton_MouseButtonRelease.
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:260:76"});
        QCOMPARE(m_recorder.reports().first().module, QStringLiteral("frmDraw"));
    }

    // Where the report itself fails, nothing is left to show it: it is noted, and the loop goes
    // on.
    void aReportThatFailsInTurnDoesNotUnwindEither()
    {
        // The recorder notes the report before it calls the hook, so the count still reaches one
        // although the hook throws.
        m_recorder.beforeAnswer([] { throw std::runtime_error("no dialog"); });
        int runs = 0;
        m_body = [&] {
            if (++runs == 1)
                throw Failure::printerError();
        };
        // This has to be set before the entry runs; the test fails if the warning does not arrive.
        QTest::ignoreMessage(QtWarningMsg, "A failure could not be reported: Printer error (482)");
        enter(QueuedCall);
        QTRY_COMPARE(m_recorder.reports().size(), 1);
        enter(QueuedCall);
        QTRY_COMPARE(runs, 2);
    }
};

int main(int argc, char *argv[])
{
    // The application is made first because the test object holds widgets, and it also outlives
    // them, as locals are destroyed in reverse order.
    GuardedApplication app(argc, argv);
    TestGuardedApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_guardedapplication.moc"
