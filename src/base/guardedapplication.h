#pragma once

#include <QApplication>

// The program's application object. Every event that the interface thread delivers, and with it
// every slot, timer and queued call that the event loop starts, runs guarded: a failure that no
// numbered statement trapped reaches the error dialog instead of unwinding through the event
// loop, which Qt does not allow. The report names the window's class as the module and the
// receiver's class and the event as the procedure ("vbeButton_MouseButtonRelease"), line 0.
class GuardedApplication final : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
