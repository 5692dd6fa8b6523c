#include "base/procedure.h"

#include "app/allgemein.h"
#include "app/config.h"
#include "app/conversions.h"
#include "app/getlang.h"
#include "base/stringresource.h"
#include "controls/sliderrules.h"
#include "drawing/penmode.h"
#include "drawing/savedrawing.h"
#include "lessons/pictureload.h"
#include "reportrecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <iterator>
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

    // What the error dialog shows beside the number comes from the statement that failed: each
    // of these statements of the program fails as it does in use, inside a step (GetLang in its
    // own procedure), and the report carries the number and the text users of such programs know.
    void aFailingStatementReachesTheReportWithItsNumberAndText_data()
    {
        QTest::addColumn<int>("statement");
        QTest::addColumn<QString>("brief"); // procedure:line:number
        QTest::addColumn<QString>("description");
        QTest::newRow("text read as a number is a type mismatch") << 0 << "Statement:10:13"
                                                                  << "Type mismatch";
        QTest::newRow("a number past 16 bits is an overflow") << 1 << "Statement:10:6"
                                                              << "Overflow";
        QTest::newRow("a length divided by nothing is a division by zero") << 2 << "Statement:10:11"
                                                                           << "Division by zero";
        QTest::newRow("a drawing that is not there is file not found") << 3 << "Statement:10:53"
                                                                       << "File not found";
        QTest::newRow("a file that is no picture is an invalid picture") << 4 << "Statement:10:481"
                                                                         << "Invalid picture";
        QTest::newRow("a drawing's name that leaves the folder is a bad file name")
            << 5 << "Statement:10:52"
            << "Bad file name or number";
        QTest::newRow("saving into a folder that is gone is path not found")
            << 6 << "Statement:10:76"
            << "Path not found";
        QTest::newRow("a text the program does not hold is resource not found")
            << 7 << "Statement:10:326"
            << "Resource with identifier not found";
        QTest::newRow("a pen setting that names no mode is an invalid property value")
            << 8 << "Statement:10:380"
            << "Invalid property value";
        QTest::newRow("a settings file that is a folder is a path/file access error")
            << 9 << "Statement:10:75"
            << "Path/File access error";
        QTest::newRow("a language past the table is subscript out of range, in GetLang")
            << 10 << "GetLang:30:9"
            << "Subscript out of range";
    }
    void aFailingStatementReachesTheReportWithItsNumberAndText()
    {
        QFETCH(int, statement);
        QFETCH(QString, brief);
        QFETCH(QString, description);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString noPicture = dir.filePath("note.bmp");
        QFile note(noPicture);
        QVERIFY(note.open(QIODevice::WriteOnly) && note.write("a note, no picture") > 0);
        note.close();
        const QImage drawing(4, 3, QImage::Format_RGB32);
        // The settings of the user whose home is the folder.
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });
        const QString settings = dir.filePath("Malvora V/Malvora V.ini");
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        if (statement == 9) {
            QVERIFY(QDir().mkpath(settings));
        } else {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("[Optionen]\r\nPen=flying\r\n"));
        }
        const std::function<void()> statements[] = {
            [] { toInt16(QStringLiteral("Breite")); },
            [] { toInt16(QStringLiteral("40000")); },
            [] { SliderRules::divide(1.0, 0.0); },
            [&] { PictureLoad::loadPictureFile(dir.filePath("none.bmp")); },
            [&] { PictureLoad::loadPictureFile(noPicture); },
            [&] { SaveDrawing::writeBitmap(drawing, dir.path(), QStringLiteral("../Haus.bmp")); },
            [&] { SaveDrawing::writeBitmap(drawing, dir.filePath("gone"), "Haus.bmp"); },
            [] { StringResource::load(31999); },
            [] { PenModes::chosen(); },
            [] { Allgemein::GetOption(QStringLiteral("Pen"), QStringLiteral("held")); },
        };
        answerWith({2});
        if (statement < int(std::size(statements))) {
            Procedure proc("Test", "Statement");
            proc.step(10, statements[statement]);
        } else {
            const qint16 language = Allgemein::LangIndex;
            Allgemein::LangIndex = 99;
            QCOMPARE(Allgemein::GetLang(1), QString());
            Allgemein::LangIndex = language;
        }
        QCOMPARE(m_recorder.briefs(), QStringList{brief});
        QCOMPARE(m_recorder.reports().first().description, description);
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
