#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

// Acts on modal windows as they come up, in the order the test expects them: each step waits
// until its kind of window is the active modal one and on screen, then acts on it (presses a
// button, which may open the next modal window). A window the script does not expect, or one
// still open when the script ran out, is closed after two seconds so that a test never hangs;
// unexpected() then tells.
class ModalScript : public QObject
{
public:
    ModalScript()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
        m_idle.start();
    }

    // A step for the first window of type W that comes up.
    template <typename W> ModalScript &on(std::function<void(W *)> act)
    {
        m_steps.append({[](QWidget *w) { return qobject_cast<W *>(w) != nullptr; },
                        [act](QWidget *w) { act(qobject_cast<W *>(w)); }});
        return *this;
    }

    // Answers the next message box with `button`, noting its text.
    ModalScript &answer(QMessageBox::StandardButton button, QString *text = nullptr)
    {
        return on<QMessageBox>([button, text](QMessageBox *box) {
            if (text)
                *text = box->text();
            if (QAbstractButton *b = box->button(button))
                b->click();
        });
    }

    bool done() const { return m_steps.isEmpty(); }
    const QStringList &unexpected() const { return m_unexpected; }

private:
    struct Step
    {
        std::function<bool(QWidget *)> fits;
        std::function<void(QWidget *)> act;
    };

    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            m_idle.restart();
            return;
        }
        if (!m_steps.isEmpty() && m_steps.first().fits(w)) {
            const Step step = m_steps.takeFirst();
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
    QStringList m_unexpected;
    QTimer m_timer;
    QElapsedTimer m_idle;
};
