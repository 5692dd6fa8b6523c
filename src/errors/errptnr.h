#pragma once

#include "base/forms.h"

#include <QDateTime>
#include <QDialog>
#include <QMargins>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
struct ProtocolTexts;

// The error window: shows a reported failure, where it happened, and asks how the failing
// procedure is to go on. Created at the first report; hidden, not destroyed, after each answer.
class ErrPtnr final : public QDialog, public FormOf<ErrPtnr>
{
    Q_OBJECT
public:
    // Shows the failure in Err() and returns the answer: 0 retry, 1 ignore, 2 leave, 3 end.
    qint16 OnError(const QString &AktModul, const QString &AktProc);
    void SetProgInfo(const QString &text);
    void cmdContinue_Click(int index);
    void cmdProtocol_Click(int index);
    // The error protocol of what the dialog shows now, at the time of the clock.
    QString BuildProtocol() const;
    // Where the time of a protocol comes from (tests); nullptr restores the system clock.
    static void setClock(std::function<QDateTime()> clock);
    // Whether the answer End may end the program: not where a classroom's machine says only the
    // teacher may end it.
    static void setEndAllowed(bool allowed);

protected:
    void reject() override; // only the four answer buttons close the dialog
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    friend class FormOf<ErrPtnr>;
    ErrPtnr();
    void ArrangeDialog();
    void centreOnScreen();
    void WriteProtocolLog();
    ProtocolTexts protocolTexts() const;
    void appendToLog(const ProtocolTexts &texts) const;
    void printProtocol(const QString &protocol);
    void saveProtocol(const QString &protocol);
    void mailProtocol(const QString &protocol);
    QString defaultProgInfo() const;
    QList<QGroupBox *> frames() const; // from the top down

    qint16 m_answer = 0;
    bool m_showing = false;
    QMargins m_centredWithFrame; // the frame the last centring knew of
    QGroupBox *m_framComment = nullptr;
    QGroupBox *m_framFehler = nullptr;
    QGroupBox *m_framProgInfo = nullptr;
    QGroupBox *m_framProtocol = nullptr;
    QGroupBox *m_framContinue = nullptr;
    QLabel *m_lblComment = nullptr;
    std::array<QLabel *, 4> m_lblErrTitel{};
    std::array<QLabel *, 4> m_lblError{};
    QLabel *m_lblProgInfo = nullptr;
    std::array<QPushButton *, 4> m_cmdProtocol{};
    std::array<QPushButton *, 4> m_cmdContinue{};
};
