#include "base/procedure.h"
#include "errors/errptnr.h"
#include "errors/protocolfiles.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The error dialog: what it shows, how it is laid out, and that the button pressed is the answer.
class TestErrPtnr : public QObject
{
    Q_OBJECT

    // Presses answer button `answer` as soon as the dialog is on screen.
    static void pressWhenShown(int answer)
    {
        ErrPtnr *dialog = ErrPtnr::load();
        QTimer::singleShot(0, dialog, [dialog, answer] {
            QTRY_VERIFY(dialog->isVisible());
            QTest::mouseClick(dialog->continueButton(answer), Qt::LeftButton);
        });
    }

    // Reports a failure of statement `line` through the real dialog, answers it with button
    // `answer` and returns what OnError returned. The statement fails once only, so that Retry
    // succeeds the second time.
    qint16 report(const Failure &failure, int line, int answer, const char *module = "frmDraw",
                  const char *name = "Form_Resize")
    {
        qint16 result = -1;
        Procedure::setHandler([&](const QString &m, const QString &p) {
            pressWhenShown(answer);
            result = ErrPtnr::load()->OnError(m, p);
            return answerFromIndex(result);
        });
        Procedure::setEndHandler([] {});
        bool failed = false;
        Procedure proc(module, name);
        proc.step(line, [&] {
            if (!failed) {
                failed = true;
                throw failure;
            }
        });
        return result;
    }

    QTemporaryDir m_protocolFolder; // the protocol of every report goes here, not beside the test

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_protocolFolder.isValid());
        ProtocolFiles::setFolder(m_protocolFolder.path());
    }
    void cleanupTestCase() { ProtocolFiles::setFolder(QString()); }

    void showsTheFailureAndReturnsTheAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("retry") << 0;
        QTest::newRow("ignore") << 1;
        QTest::newRow("cancel") << 2;
        QTest::newRow("end") << 3;
    }
    void showsTheFailureAndReturnsTheAnswer()
    {
        QFETCH(int, answer);
        QCOMPARE(report(Failure::fileNotFound(), 140, answer), qint16(answer));
        ErrPtnr *dialog = ErrPtnr::load();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->errorText(0), QStringLiteral("53 (File not found)"));
        QCOMPARE(dialog->errorText(1), QStringLiteral("frmDraw"));
        QCOMPARE(dialog->errorText(2), QStringLiteral("Form_Resize"));
        QCOMPARE(dialog->errorText(3), QStringLiteral("140"));
    }

    void statementWithoutNumberAndEmptyDescription()
    {
        report(Failure{1000, QString()}, 0, 1, "Allgemein", "Main");
        ErrPtnr *dialog = ErrPtnr::load();
        QCOMPARE(dialog->errorText(0), QStringLiteral("1000 ()"));
        QCOMPARE(dialog->errorText(3), QStringLiteral("0"));
        QCOMPARE(dialog->errorText(1), QStringLiteral("Allgemein"));
    }

    void captionsAsDesigned()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Fehler / Error! "));
        const QStringList answers = {"Wieder&holen Retry", "&Ignorieren   Ignore",
                                     "&Abbrechen Cancel", "&Beenden       End"};
        const QStringList protocol = {"&Drucken/Print", "&Speichern/Save", "&EMail", "&WWW"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(dialog->continueButton(i)->text(), answers[i]);
            QCOMPARE(dialog->protocolButton(i)->text(), protocol[i]);
            QCOMPARE(dialog->continueButton(i)->geometry(), QRect(16 + 120 * i, 16, 89, 33));
            QVERIFY(!dialog->continueButton(i)->isDefault());
            QVERIFY(!dialog->continueButton(i)->autoDefault());
        }
        const QStringList frames = {"", "Fehlerbeschreibung / error description:", "Programm-Info:",
                                    "Fehlerprotokoll ... / error protocoll...",
                                    "Weiterer Programmablauf... / Continue..."};
        const QList<QGroupBox *> boxes = dialog->frames();
        QCOMPARE(boxes.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(boxes[i]->title(), frames[i]);
            QVERIFY(boxes[i]->styleSheet().contains("rgb(255, 0, 0)"));
        }
        const QStringList titles = {
            "Fehler-Nr / error :", "Modul:", "Prozedur / procedure:", "Zeile / Line:"};
        const QList<QLabel *> labels = boxes[1]->findChildren<QLabel *>();
        for (const QString &t : titles) {
            auto it = std::find_if(labels.begin(), labels.end(),
                                   [&](QLabel *l) { return l->text() == t; });
            QVERIFY2(it != labels.end(), qPrintable(t));
            QVERIFY((*it)->font().italic());
        }
    }

    void tabOrderRunsThroughProtocolThenAnswers()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        QWidget *w = dialog->protocolButton(0);
        QList<QWidget *> expected;
        for (int i = 0; i < 4; ++i)
            expected << dialog->protocolButton(i);
        for (int i = 0; i < 4; ++i)
            expected << dialog->continueButton(i);
        for (int i = 1; i < 8; ++i) {
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            QCOMPARE(w, expected[i]);
        }
    }

    void sizeAndPlaceWhateverTheSizeBefore()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        dialog->setMinimumSize(0, 0);
        dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        dialog->resize(900, 700);
        report(Failure::overflow(), 10, 1);
        QCOMPARE(dialog->size(), QSize(481, 333));
        const QList<QGroupBox *> boxes = dialog->frames();
        const int tops[5] = {0, 65, 178, 219, 276};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(boxes[i]->geometry(), QRect(0, tops[i], 481, boxes[i]->height()));
        const QRect screen = dialog->screen()->geometry();
        QVERIFY(qAbs(dialog->frameGeometry().center().x() - screen.center().x()) <= 8);
        QVERIFY(qAbs(dialog->frameGeometry().center().y() - screen.center().y()) <= 16);
        QVERIFY(dialog->commentText().startsWith("There is a problem. Please contact the author"));
        QVERIFY(dialog->commentText().contains("\r\nEs liegt ein Problem vor"));
    }

    void programInformationLineIsKeptBetweenReports()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        report(Failure::overflow(), 10, 1);
        const QString first = dialog->progInfo();
        QVERIFY2(QRegularExpression("^tst_errptnr  V\\d+\\.\\d+\\.\\d+$").match(first).hasMatch(),
                 qPrintable(first));
        dialog->SetProgInfo(QStringLiteral("Malvora  V9.9.9"));
        report(Failure::divisionByZero(), 20, 1);
        QCOMPARE(dialog->progInfo(), QStringLiteral("Malvora  V9.9.9"));
        QCOMPARE(dialog->errorText(0), QStringLiteral("11 (Division by zero)"));
    }

    void retryShowsTheDialogAgainEachTime()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        int shown = 0;
        Procedure::setHandler([&](const QString &m, const QString &p) {
            pressWhenShown(++shown < 4 ? 0 : 2);
            return answerFromIndex(dialog->OnError(m, p));
        });
        int runs = 0;
        Procedure proc("Allgemein", "LoadConfig");
        proc.step(30, [&] {
            ++runs;
            throw Failure::typeMismatch();
        });
        QCOMPARE(shown, 4);
        QCOMPARE(runs, 4);
    }
};

QTEST_MAIN(TestErrPtnr)
#include "tst_errptnr.moc"
