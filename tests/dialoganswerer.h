#pragma once

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// Answers the modal dialogs (message boxes, the name box) that the code under test opens while
// it lives: each dialog takes the next action, in order, and what it showed is recorded. A
// dialog with no action left is rejected and counted as unexpected, so no test ever hangs.
class DialogAnswerer
{
public:
    struct Seen
    {
        QString objectName;
        QString title;
        QString text; // the message, or the name box's prompt
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QStringList buttons; // the captions, sorted
    };
    using Action = std::function<void(QDialog *)>;

    DialogAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    DialogAnswerer &then(Action action)
    {
        m_actions.append(std::move(action));
        return *this;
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

    const QList<Seen> &seen() const { return m_seen; }
    int unexpected() const { return m_unexpected; }
    bool allAnswered() const { return m_actions.isEmpty(); }

private:
    void poll()
    {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || d->property("answered").toBool())
            return;
        d->setProperty("answered", true);
        Seen s;
        s.objectName = d->objectName();
        s.title = d->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(d)) {
            s.text = box->text();
            s.icon = box->icon();
            s.defaultButton = box->standardButton(box->defaultButton());
        } else if (auto *input = qobject_cast<QInputDialog *>(d)) {
            s.text = input->labelText();
        }
        for (const QAbstractButton *b : d->findChildren<QAbstractButton *>())
            s.buttons << b->text();
        s.buttons.sort();
        m_seen.append(s);
        if (m_actions.isEmpty()) {
            ++m_unexpected;
            d->reject();
            return;
        }
        m_actions.takeFirst()(d);
    }

    QTimer m_timer;
    QList<Action> m_actions;
    QList<Seen> m_seen;
    int m_unexpected = 0;
};
