#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// The classroom's rules of the drawing window that the toolbar follows: how many prints a run
// may make and how long the printer rests between two, and the teacher's PIN before the end.
namespace ClassroomRules {

// Counts the prints of a run. -1 prints: any number; 0: none. After each print the printer
// rests `pauseSeconds`; allowedChanged follows every change of whether a print may start.
class PrintAllowance : public QObject
{
    Q_OBJECT
public:
    PrintAllowance(int prints, int pauseSeconds, QObject *parent = nullptr);

    bool allowed() const;
    void printed(); // a print went out: counted, and the pause begins

Q_SIGNALS:
    void allowedChanged(bool allowed);

private:
    int m_left;
    QTimer m_pause;
};

// Asks for the teacher's PIN; true when it is the PIN of the machine's EndPin. Where none is
// usable, no PIN is asked for and false comes back: only a logout ends the program then.
bool askEndPin(QWidget *owner);

} // namespace ClassroomRules
