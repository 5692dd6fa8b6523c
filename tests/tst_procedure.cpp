#include "base/procedure.h"

#include "reportrecorder.h"

#include <QSet>
#include <QTest>
#include <stdexcept>

// The numbered-statement mechanism: every answer of the central handler is obeyed.
class TestProcedure : public QObject
{
    Q_OBJECT

    using Report = ReportRecorder::Report;
    ReportRecorder m_recorder;

    // Answers given in turn by button index; the last one repeats.
    void answerWith(const QList<qint16> &indexes)
    {
        QList<Answer> answers;
        for (qint16 index : indexes)
            answers << answerFromIndex(index);
        m_recorder.answerWith(answers);
        m_recorder.clear();
    }

    // A function whose second statement fails `failures` times before it succeeds.
    int sample(int failures, QList<int> *ran)
    {
        Procedure proc("Allgemein", "Sample");
        int held = 1;
        proc.step(10, [&] {
            ran->append(10);
            held = 2;
        });
        proc.step(20, [&] {
            ran->append(20);
            if (failures-- > 0)
                throw Failure::typeMismatch();
            held = 3;
        });
        proc.step(30, [&] {
            ran->append(30);
            held = 4;
        });
        return held;
    }

private Q_SLOTS:
    void retryRunsTheStatementAgainAsOftenAsAnswered()
    {
        answerWith({0});
        QList<int> ran;
        QCOMPARE(sample(5, &ran), 4);
        QCOMPARE(ran, QList<int>({10, 20, 20, 20, 20, 20, 20, 30}));
        QCOMPARE(m_recorder.reports().size(), 5);
        for (const Report &r : m_recorder.reports()) {
            QCOMPARE(r.module, QStringLiteral("Allgemein"));
            QCOMPARE(r.procedure, QStringLiteral("Sample"));
            QCOMPARE(r.number, 13);
            QCOMPARE(r.description, QStringLiteral("Type mismatch"));
            QCOMPARE(r.line, 20);
        }
    }

    void ignoreContinuesWithTheNextStatement()
    {
        answerWith({1});
        QList<int> ran;
        QCOMPARE(sample(99, &ran), 4);
        QCOMPARE(ran, QList<int>({10, 20, 30}));
        QCOMPARE(m_recorder.reports().size(), 1);
    }

    void cancelLeavesAndTheFunctionReturnsWhatItHeld()
    {
        answerWith({2});
        QList<int> ran;
        QCOMPARE(sample(99, &ran), 2);
        QCOMPARE(ran, QList<int>({10, 20}));
    }

    void anyOtherAnswerIsTreatedLikeCancel()
    {
        answerWith({7});
        QList<int> ran;
        QCOMPARE(sample(99, &ran), 2);
        QCOMPARE(ran, QList<int>({10, 20}));
    }

    void endEndsTheProgramAtOnce()
    {
        answerWith({3});
        QList<int> ran;
        sample(99, &ran);
        QCOMPARE(m_recorder.ends(), 1);
        QCOMPARE(ran, QList<int>({10, 20})); // nothing after the failing statement runs
    }

    void retryThenIgnoreFollowsEachAnswer()
    {
        answerWith({0, 0, 1});
        QList<int> ran;
        QCOMPARE(sample(99, &ran), 4);
        QCOMPARE(ran, QList<int>({10, 20, 20, 20, 30}));
    }

    void silentModesReportNothing()
    {
        answerWith({0});
        int after = 0;
        {
            Procedure skip("Allgemein", "ExitProgram", Procedure::Mode::SkipSilently);
            skip.step(10, [] { throw Failure::permissionDenied(); });
            skip.step(20, [&] { ++after; });
        }
        {
            Procedure stop("Drucker", "GetPrinterMargins", Procedure::Mode::StopSilently);
            stop.step(10, [] { throw Failure::invalidCall(); });
            QVERIFY(!stop.step(20, [&] { after += 10; }));
            QVERIFY(stop.left());
        }
        QCOMPARE(after, 1);
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void otherExceptionsBecomeClassicFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("an index out of range is subscript out of range")
            << 0 << 9 << QStringLiteral("Subscript out of range");
        QTest::newRow("memory exhausted is out of memory")
            << 1 << 7 << QStringLiteral("Out of memory");
        QTest::newRow("any other exception is an invalid call")
            << 2 << 5 << QStringLiteral("Invalid procedure call or argument");
        QTest::newRow("a thrown value of no exception class is an invalid call too")
            << 3 << 5 << QStringLiteral("Invalid procedure call or argument");
    }
    void otherExceptionsBecomeClassicFailures()
    {
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(QString, description);
        answerWith({1});
        Procedure proc("frmDraw", "Form_Load");
        proc.step(40, [kind] {
            if (kind == 0)
                throw std::out_of_range("index");
            if (kind == 1)
                throw std::bad_alloc();
            if (kind == 2)
                throw std::runtime_error("other");
            throw 42;
        });
        QCOMPARE(m_recorder.reports().size(), 1);
        QCOMPARE(m_recorder.reports()[0].number, number);
        QCOMPARE(m_recorder.reports()[0].description, description);
    }

    // What the error dialog shows beside the number, for each failure the program raises: the
    // classic number and its text as users of the classic programs know them.
    void everyFailureTheProgramRaisesHasItsNumberAndText_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expectedNumber");
        QTest::addColumn<QString>("expectedText");
        const auto row = [](const char *name, const Failure &f, int number, const char *text) {
            QTest::newRow(name) << f.number << f.description << number << QString::fromLatin1(text);
        };
        row("invalid call", Failure::invalidCall(), 5, "Invalid procedure call or argument");
        row("overflow", Failure::overflow(), 6, "Overflow");
        row("out of memory", Failure::outOfMemory(), 7, "Out of memory");
        row("subscript", Failure::subscriptOutOfRange(), 9, "Subscript out of range");
        row("division by zero", Failure::divisionByZero(), 11, "Division by zero");
        row("type mismatch", Failure::typeMismatch(), 13, "Type mismatch");
        row("bad file name", Failure::badFileName(), 52, "Bad file name or number");
        row("file not found", Failure::fileNotFound(), 53, "File not found");
        row("permission denied", Failure::permissionDenied(), 70, "Permission denied");
        row("path/file access", Failure::pathFileAccess(), 75, "Path/File access error");
        row("path not found", Failure::pathNotFound(), 76, "Path not found");
        row("resource not found", Failure::resourceNotFound(), 326,
            "Resource with identifier not found");
        row("invalid property value", Failure::invalidPropertyValue(), 380,
            "Invalid property value");
        row("invalid picture", Failure::invalidPicture(), 481, "Invalid picture");
        row("printer error", Failure::printerError(), 482, "Printer error");
        // A number the program does not know by name still gets a text, the catch-all one.
        row("a number without a name", Failure::fromNumber(31999), 31999,
            "Application-defined or object-defined error");
    }
    void everyFailureTheProgramRaisesHasItsNumberAndText()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(int, expectedNumber);
        QFETCH(QString, expectedText);
        QCOMPARE(number, expectedNumber);
        QCOMPARE(text, expectedText);
    }

    // Within one procedure a number names one statement: the same statement run again (a loop,
    // a retry) is no clash; another statement under a number already used is one.
    void aNumberNamesOneStatement()
    {
        Procedure::noteStepNumbers(true);
        for (int i = 0; i < 2; ++i) {
            Procedure proc("Allgemein", "Loop");
            proc.step(10, [] {});
        }
        QVERIFY(Procedure::stepNumberClashes().isEmpty());
        {
            Procedure proc("Allgemein", "Twice");
            proc.step(10, [] {});
            proc.step(20, [] {});
            Procedure other("Allgemein", "Other");
            other.step(10, [] {});
        }
        QVERIFY(Procedure::stepNumberClashes().isEmpty());
        {
            Procedure proc("Allgemein", "Twice");
            proc.step(20, [] {});
        }
        const QStringList clashes = Procedure::stepNumberClashes();
        Procedure::noteStepNumbers(false);
        QCOMPARE(clashes.size(), 1);
        QVERIFY2(clashes.first().startsWith(QStringLiteral("Allgemein.Twice:20 names ")),
                 qPrintable(clashes.first()));
    }
};

QTEST_GUILESS_MAIN(TestProcedure)
#include "tst_procedure.moc"
