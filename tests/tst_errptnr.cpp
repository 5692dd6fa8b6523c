/*
 * Makes statements fail inside a Procedure, lets the handler open the error dialog through
 * OnError, and checks what the dialog shows and which index it returns. OnError blocks until the
 * dialog is answered, so each press or key is queued on a timer before the call and runs while the
 * dialog is open. All tests share the one dialog that ErrPtnr::load returns, so its labels,
 * program information and geometry carry over from one report to the next. The handler given to
 * Procedure is shared as well, and tests that run a Procedure set their own first.
 */
#include "base/procedure.h"
#include "errors/errptnr.h"
#include "failonce.h"
#include "platform/desktop.h"
#include "platform/programfolders.h"
#include "widgets.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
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
        // The press is only queued here, because this function has to return before OnError can
        // open the dialog. The timer fires once the dialog's event loop runs, and the lambda then
        // waits until the window is visible.
        QTimer::singleShot(0, dialog, [dialog, answer] {
            QTRY_VERIFY(dialog->isVisible());
            QTest::mouseClick(
                child<QPushButton>(dialog, QStringLiteral("cmdContinue%1").arg(answer)),
                Qt::LeftButton);
        });
    }

    // Reports a failure of statement `line` through the real dialog, answers it with button
    // `answer` and returns what OnError returned. The statement fails once only, so that Retry
    // succeeds the second time.
    qint16 report(const Failure &failure, int line, int answer, const char *module = "frmDraw",
                  const char *name = "Form_Resize")
    {
        // -1 is no button's index, so a report whose handler did not run cannot pass for an
        // answer.
        qint16 result = -1;
        // The lambda refers to locals of this call, which works because failOnce runs it before
        // report returns.
        Procedure::setHandler([&](const QString &m, const QString &p) {
            pressWhenShown(answer);
            result = ErrPtnr::load()->OnError(m, p);
            // The index is handed on as an Answer so that the procedure acts on it too: with 0,
            // Retry, the statement runs a second time and then succeeds.
            return answerFromIndex(result);
        });
        // Answer 3 is End, and with this empty handler the row for it comes back here to have its
        // result compared.
        Procedure::setEndHandler([] {});
        failOnce(failure, line, module, name);
        return result;
    }

    // The dialog's five frames from the top down.
    static QList<QGroupBox *> frames(const ErrPtnr *dialog)
    {
        QList<QGroupBox *> found;
        // The order matters to the callers: they compare the tops by index, take the facts from
        // index 1 and leave out index 0 when looking for red captions.
        for (const char *name :
             {"framComment", "framFehler", "framProgInfo", "framProtocol", "framContinue"})
            found << child<QGroupBox>(dialog, name);
        return found;
    }

    QTemporaryDir m_protocolFolder; // the protocol of every report goes here, not beside the test

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_protocolFolder.isValid());
        ProgramFolders::setProgramFolder(m_protocolFolder.path());
    }
    // Takes the path back while the folder still exists; QTemporaryDir removes it when the test
    // object is destroyed.
    void cleanupTestCase() { ProgramFolders::setProgramFolder(QString()); }

    void showsTheFailureAndReturnsTheAnswer_data()
    {
        // One number serves twice: it picks the button cmdContinue0 to cmdContinue3 and is the
        // value OnError has to return.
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
        // The dialog is hidden again by now, but its labels keep the text of the last report and
        // can still be read.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(child<QLabel>(dialog, "lblError0")->text(), QStringLiteral("53 (File not found)"));
        QCOMPARE(child<QLabel>(dialog, "lblError1")->text(), QStringLiteral("frmDraw"));
        QCOMPARE(child<QLabel>(dialog, "lblError2")->text(), QStringLiteral("Form_Resize"));
        QCOMPARE(child<QLabel>(dialog, "lblError3")->text(), QStringLiteral("140"));
    }

    void statementWithoutNumberAndEmptyDescription()
    {
        // A Failure is a number and a description. With no description the brackets stay but are
        // empty, and statement 0 is shown as 0 rather than left blank.
        report(Failure{1000, QString()}, 0, 1, "Allgemein", "Main");
        ErrPtnr *dialog = ErrPtnr::load();
        QCOMPARE(child<QLabel>(dialog, "lblError0")->text(), QStringLiteral("1000 ()"));
        QCOMPARE(child<QLabel>(dialog, "lblError3")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLabel>(dialog, "lblError1")->text(), QStringLiteral("Allgemein"));
    }

    void everyCaptionIsShownWhole()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        // Reporting comes before measuring, so that the dialog has been shown and laid out once.
        report(Failure::overflow(), 10, 1);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Fehler / Error! "));
        QList<QPushButton *> buttons;
        for (int i = 0; i < 4; ++i)
            buttons << child<QPushButton>(dialog, QStringLiteral("cmdProtocol%1").arg(i))
                    << child<QPushButton>(dialog, QStringLiteral("cmdContinue%1").arg(i));
        // The ampersand marks the access key and takes no room on the button, so it is left out of
        // the measured text.
        for (QPushButton *b : std::as_const(buttons)) {
            // The caption with its inner blanks fits inside the button's face.
            const QString shown = QString(b->text()).remove(QLatin1Char('&'));
            // Six pixels of the width have to stay free: a button 100 wide may carry a caption of
            // at most 94.
            QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(shown) <= b->width() - 6,
                     qPrintable(shown));
            QVERIFY(
                b->rect().translated(b->mapTo(dialog, QPoint(0, 0))).intersects(dialog->rect()));
            // The button sits inside a frame, so its corner is mapped into the dialog's
            // coordinates before the two rectangles are compared.
            QVERIFY(dialog->rect().contains(QRect(b->mapTo(dialog, QPoint(0, 0)), b->size())));
            // A default button would let the Enter key give an answer nobody chose.
            QVERIFY(!b->isDefault() && !b->autoDefault());
        }
        QCOMPARE(child<QPushButton>(dialog, "cmdContinue1")->text(),
                 QStringLiteral("&Ignorieren   Ignore"));
        // Each row of four buttons: equal sizes, one line, evenly spaced, none overlapping.
        for (const char *row : {"cmdProtocol%1", "cmdContinue%1"}) {
            const auto button = [&](int i) {
                return child<QPushButton>(dialog, QString::fromLatin1(row).arg(i));
            };
            const QRect first = button(0)->geometry();
            // The distance between the first two buttons sets the measure for the row. If it is
            // 120, button 3 has to lie exactly 360 to the right of button 0, with the same top and
            // size.
            const int step = button(1)->x() - first.x();
            QVERIFY(step > first.width());
            for (int i = 1; i < 4; ++i)
                QCOMPARE(button(i)->geometry(), first.translated(step * i, 0));
        }
        // The frame captions are drawn in red; the titles of the facts in italics.
        const QList<QGroupBox *> boxes = frames(dialog);
        QCOMPARE(boxes.size(), 5);
        for (QGroupBox *box : boxes.mid(1)) {
            // The caption lies in the top 14 rows of the frame. One pixel of pure red is enough,
            // so the blended edges of the letters do not matter.
            const QImage look = box->grab(QRect(0, 0, box->width(), 14)).toImage();
            bool red = false;
            for (int y = 0; y < look.height() && !red; ++y)
                for (int x = 0; x < look.width() && !red; ++x)
                    red = look.pixelColor(x, y) == QColor(255, 0, 0);
            QVERIFY2(red, qPrintable(box->title()));
        }
        const QList<QLabel *> labels = boxes[1]->findChildren<QLabel *>();
        const auto titled = [&](const QString &t) {
            return std::find_if(labels.begin(), labels.end(),
                                [&](QLabel *l) { return l->text() == t; });
        };
        // The search gives the end iterator when no label has exactly this text, so this is
        // checked before the next line dereferences it.
        QVERIFY(titled("Zeile / Line:") != labels.end());
        QVERIFY((*titled("Zeile / Line:"))->font().italic());
    }

    void theAccessKeysAnswer_data()
    {
        QTest::addColumn<char>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("Alt+H retries") << 'h' << 0;
        QTest::newRow("Alt+I ignores") << 'i' << 1;
        QTest::newRow("Alt+A cancels") << 'a' << 2;
        QTest::newRow("Alt+B ends") << 'b' << 3;
    }
    void theAccessKeysAnswer()
    {
        QFETCH(char, key);
        QFETCH(int, answer);
        ErrPtnr *dialog = ErrPtnr::load();
        qint16 result = -1;
        bool unanswered = false;
        Procedure::setHandler([&](const QString &m, const QString &p) {
            QTimer::singleShot(0, dialog, [dialog, key] {
                QTRY_VERIFY(dialog->isVisible());
                // Access keys work only in the active window, so being visible is not enough
                // before the key is sent.
                dialog->activateWindow();
                QTRY_VERIFY(dialog->isActiveWindow());
                QTest::keyClick(dialog, key, Qt::AltModifier);
            });
            // A key that answers nothing must fail the test, not leave it waiting.
            QTimer::singleShot(3000, dialog, [&] {
                // Still visible after three seconds means that the key did nothing. Ignore is then
                // clicked so that OnError returns, and the flag tells this rescue from a real
                // Ignore.
                if (dialog->isVisible()) {
                    unanswered = true;
                    child<QPushButton>(dialog, "cmdContinue1")->click();
                }
            });
            result = dialog->OnError(m, p);
            // The procedure goes on with Ignore whatever the key chose. The statement throws on
            // each run, so passing on Retry would open the dialog again with its own timers.
            return Answer::Ignore;
        });
        Procedure proc("frmDraw", "Form_Resize");
        proc.step(10, [] { throw Failure::overflow(); });
        QVERIFY(!unanswered);
        QCOMPARE(result, qint16(answer));
    }

    // A classroom's machine that lets only the teacher end the program, and opens no browser
    // or mail program: the dialog offers neither End nor E-Mail and WWW; at home all four.
    void aClassroomsDialogOffersNoEndAndNoWeb_data()
    {
        QTest::addColumn<bool>("classroom");
        QTest::newRow("at home every answer and button") << false;
        QTest::newRow("in a classroom neither End nor the web") << true;
    }
    void aClassroomsDialogOffersNoEndAndNoWeb()
    {
        QFETCH(bool, classroom);
        ErrPtnr::setEndAllowed(!classroom);
        Desktop::setWebAllowed(!classroom);
        // Both switches are static and would reach into later tests. The guard sets them back even
        // when a failed check leaves the function early.
        auto restore = qScopeGuard([] {
            ErrPtnr::setEndAllowed(true);
            Desktop::setWebAllowed(true);
        });
        ErrPtnr *dialog = ErrPtnr::load();
        // Filled while the dialog is open: entries 0 to 3 are the protocol buttons, 4 to 7 the
        // answers. In a classroom entries 2, 3 and 7 have to be false.
        QList<bool> shown;
        QTimer::singleShot(0, dialog, [dialog, &shown] {
            QTRY_VERIFY(dialog->isVisible());
            for (int i = 0; i < 4; ++i)
                shown << child<QPushButton>(dialog, QStringLiteral("cmdProtocol%1").arg(i))
                             ->isEnabled();
            for (int i = 0; i < 4; ++i)
                shown << child<QPushButton>(dialog, QStringLiteral("cmdContinue%1").arg(i))
                             ->isEnabled();
            // End's access key does nothing where End is not offered.
            QTest::keyClick(dialog, Qt::Key_B, Qt::AltModifier);
            // Cancel is offered in both rows, so this press ends the call of OnError below.
            QTest::mouseClick(child<QPushButton>(dialog, "cmdContinue2"), Qt::LeftButton);
        });
        QCOMPARE(dialog->OnError(QStringLiteral("frmDraw"), QStringLiteral("Form_Resize")), 2);
        QCOMPARE(shown,
                 QList<bool>({true, true, !classroom, !classroom, true, true, true, !classroom}));
    }

    void tabOrderRunsThroughProtocolThenAnswers()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        QWidget *w = child<QPushButton>(dialog, "cmdProtocol0");
        QList<QWidget *> expected;
        for (int i = 0; i < 4; ++i)
            expected << child<QPushButton>(dialog, QStringLiteral("cmdProtocol%1").arg(i));
        for (int i = 0; i < 4; ++i)
            expected << child<QPushButton>(dialog, QStringLiteral("cmdContinue%1").arg(i));
        for (int i = 1; i < 8; ++i) {
            // The focus chain also runs through frames and labels. Those that take no focus are
            // skipped, so that only real tab stops are compared.
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            QCOMPARE(w, expected[i]);
        }
    }

    void sizeAndPlaceWhateverTheSizeBefore()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        // A size fixed by an earlier report would hold back the resize below, and the test would
        // not start from a wrong size.
        dialog->setMinimumSize(0, 0);
        dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        dialog->resize(900, 700);
        report(Failure::overflow(), 10, 1);
        QCOMPARE(dialog->size(), QSize(481, 333));
        const QList<QGroupBox *> boxes = frames(dialog);
        // Tops and width are fixed values, while each height is taken from the frame itself and so
        // is not checked here.
        const int tops[5] = {0, 65, 178, 219, 276};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(boxes[i]->geometry(), QRect(0, tops[i], 481, boxes[i]->height()));
        const QRect screen = dialog->screen()->geometry();
        QVERIFY(qAbs(dialog->frameGeometry().center().x() - screen.center().x()) <= 8);
        QVERIFY(qAbs(dialog->frameGeometry().center().y() - screen.center().y()) <= 16);
        QVERIFY(child<QLabel>(dialog, "lblComment")
                    ->text()
                    .startsWith("There is a problem. Please contact the author"));
        QVERIFY(
            child<QLabel>(dialog, "lblComment")->text().contains("\r\nEs liegt ein Problem vor"));
    }

    void programInformationLineIsKeptBetweenReports()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        report(Failure::overflow(), 10, 1);
        const QString first = child<QLabel>(dialog, "lblProgInfo")->text();
        // The line is the program's name, two blanks and a version of three numbers, for example
        // tst_errptnr  V1.2.3.
        QVERIFY2(QRegularExpression("^tst_errptnr  V\\d+\\.\\d+\\.\\d+$").match(first).hasMatch(),
                 qPrintable(first));
        dialog->SetProgInfo(QStringLiteral("Malvora  V9.9.9"));
        report(Failure::divisionByZero(), 20, 1);
        QCOMPARE(child<QLabel>(dialog, "lblProgInfo")->text(), QStringLiteral("Malvora  V9.9.9"));
        QCOMPARE(child<QLabel>(dialog, "lblError0")->text(),
                 QStringLiteral("11 (Division by zero)"));
    }

    void retryShowsTheDialogAgainEachTime()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        int shown = 0;
        Procedure::setHandler([&](const QString &m, const QString &p) {
            // The count goes up before it is compared: dialogs 1 to 3 are answered with Retry, the
            // fourth with Cancel, which ends the loop.
            pressWhenShown(++shown < 4 ? 0 : 2);
            return answerFromIndex(dialog->OnError(m, p));
        });
        int runs = 0;
        Procedure proc("Allgemein", "LoadConfig");
        proc.step(30, [&] {
            ++runs;
            // Unlike failOnce this throws on every run, so each Retry leads straight to the next
            // report.
            throw Failure::typeMismatch();
        });
        QCOMPARE(shown, 4);
        QCOMPARE(runs, 4);
    }

    // Retry as often as a child presses it: the dialog comes back every time, the same one, and
    // nothing piles up on the way.
    void retryFiftyTimesInARow()
    {
        ErrPtnr *dialog = ErrPtnr::load();
        int shown = 0;
        Procedure::setHandler([&](const QString &m, const QString &p) {
            pressWhenShown(++shown < 50 ? 0 : 1);
            return answerFromIndex(dialog->OnError(m, p));
        });
        // Counted with the dialog already loaded, so any growth comes from the retries.
        const int windowsBefore = int(QApplication::topLevelWidgets().size());
        int runs = 0;
        bool goneOn = false;
        Procedure proc("Allgemein", "LoadConfig");
        proc.step(30, [&] {
            ++runs;
            throw Failure::typeMismatch();
        });
        // Reached only if statement 30 was left by Ignore; Cancel would have kept it from running.
        proc.step(40, [&] { goneOn = true; });
        QCOMPARE(shown, 50);
        QCOMPARE(runs, 50);
        QVERIFY(goneOn); // Ignore on the fiftieth went on with the next statement
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windowsBefore);
        QVERIFY(!dialog->isVisible());
    }
};

// Supplies the QApplication that widgets need and runs the test slots in the order of their
// declaration.
QTEST_MAIN(TestErrPtnr)
#include "tst_errptnr.moc"
