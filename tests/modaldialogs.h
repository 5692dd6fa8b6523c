#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// Acts on the modal windows (message boxes, the name box, the error dialog) that the code under
// test opens while it lives, in the order the test expects them: each step waits until its kind
// of window is the active modal one and on screen, then acts on it (presses a button, types a
// name; acting may open the next, nested, modal window). What each window showed is recorded. A
// window no step expects is closed after two seconds, so that no test ever hangs; unexpected()
// then names it.
class ModalDialogs : public QObject
{
public:
    struct Seen
    {
        QString className;
        QString objectName;
        QString title;
        QString text; // the message, or the name box's prompt
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QStringList buttons; // the captions, sorted
    };
    using Action = std::function<void(QDialog *)>;

    ModalDialogs()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
        m_idle.start();
    }

    // A step for the next window of type W.
    template <typename W> ModalDialogs &on(std::function<void(W *)> act)
    {
        m_steps.append({[](QWidget *w) { return qobject_cast<W *>(w) != nullptr; },
                        [act](QWidget *w) { act(qobject_cast<W *>(w)); }});
        return *this;
    }
    // A step for the next dialog of any kind.
    ModalDialogs &then(Action action) { return on<QDialog>(std::move(action)); }
    // Answers the next message box with `button`, noting its text.
    ModalDialogs &answer(QMessageBox::StandardButton button, QString *text = nullptr)
    {
        return on<QMessageBox>([button, text](QMessageBox *box) {
            if (text)
                *text = box->text();
            if (QAbstractButton *b = box->button(button))
                QTest::mouseClick(b, Qt::LeftButton);
        });
    }

    // Clicks a message box's button.
    static Action press(QMessageBox::StandardButton button)
    {
        return [button](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            QVERIFY(box && box->button(button));
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        };
    }
    // Presses a key in the dialog (Return takes the default button, Escape the escape button).
    static Action key(Qt::Key key)
    {
        return [key](QDialog *d) { QTest::keyClick(d, key); };
    }
    // Types into the name box and presses Return.
    static Action type(const QString &text)
    {
        return [text](QDialog *d) {
            auto *edit = d->findChild<QLineEdit *>();
            QVERIFY(edit);
            for (const QChar c : text) {
                if (c.unicode() < 0x80)
                    QTest::keyClick(edit, char(c.unicode()));
                else // a key of a keyboard layout with that letter
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
            }
            QTest::keyClick(edit, Qt::Key_Return);
        };
    }
    // Puts text the keyboard cannot type (a NUL) into the name box and confirms it.
    static Action enter(const QString &text)
    {
        return [text](QDialog *d) {
            auto *box = qobject_cast<QInputDialog *>(d);
            QVERIFY(box);
            box->setTextValue(text);
            box->accept();
        };
    }
    static Action cancel()
    {
        return [](QDialog *d) { d->reject(); };
    }

    bool done() const { return m_steps.isEmpty(); }
    const QStringList &unexpected() const { return m_unexpected; }
    const QList<Seen> &seen() const { return m_seen; }

protected:
    // A window acted on counts again once it has been hidden (the error dialog is reused, and
    // may be shown again before the next poll).
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            m_acted.removeAll(QPointer<QWidget>(qobject_cast<QWidget *>(watched)));
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    struct Step
    {
        std::function<bool(QWidget *)> fits;
        std::function<void(QWidget *)> act;
    };

    static Seen seenOf(QWidget *w)
    {
        Seen s;
        s.className = QString::fromLatin1(w->metaObject()->className());
        s.objectName = w->objectName();
        s.title = w->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            s.text = box->text();
            s.icon = box->icon();
            s.defaultButton = box->standardButton(box->defaultButton());
        } else if (auto *input = qobject_cast<QInputDialog *>(w)) {
            s.text = input->labelText();
        }
        for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
            s.buttons << b->text();
        s.buttons.sort();
        return s;
    }

    void poll()
    {
        m_acted.removeIf([](const QPointer<QWidget> &w) { return !w; });
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || m_acted.contains(w)) {
            m_idle.restart();
            return;
        }
        if (!m_steps.isEmpty() && m_steps.first().fits(w)) {
            const Step step = m_steps.takeFirst();
            m_acted.append(w);
            w->installEventFilter(this);
            m_seen.append(seenOf(w));
            m_idle.restart();
            // Acting may open a nested modal window; a timer does not fire again while its own
            // timeout runs, so the act runs apart and the polls go on to take that window up.
            QTimer::singleShot(0, this, [act = step.act, window = QPointer<QWidget>(w)] {
                if (window)
                    act(window);
            });
            return;
        }
        if (m_idle.elapsed() > 2000) {
            m_seen.append(seenOf(w));
            m_unexpected << QString::fromLatin1(w->metaObject()->className()) +
                                QLatin1String(": ") + w->windowTitle();
            m_idle.restart();
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->done(QMessageBox::No);
            else
                w->close();
        }
    }

    QList<Step> m_steps;
    QList<QPointer<QWidget>> m_acted;
    QList<Seen> m_seen;
    QStringList m_unexpected;
    QTimer m_timer;
    QElapsedTimer m_idle;
};
