/*
 * Turns a signal into one call on the event loop: the handler writes a byte to a non-blocking
 * pipe, and the notifier on its other end drains it and calls the function given. The pipe must
 * exist before the handlers are set, since they write to it.
 */
#include "platform/endsignals.h"

#include <QObject>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace EndSignals {

#ifdef Q_OS_UNIX

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int number)
{
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = char(number);
    // A full pipe already holds a signal that will end the program.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

bool install(QObject *context, std::function<void()> end)
{
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [end = std::move(end)] {
        char bytes[16];
        // Drained until empty; bytes left behind would make the notifier fire again.
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        static bool ending = false;
        if (ending)
            return;
        ending = true;
        end();
    });
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(number, &action, nullptr);
    return true;
}

#else

bool install(QObject *, std::function<void()>)
{
    return false;
}

#endif

} // namespace EndSignals
