#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Drucker {

// The one thread that talks to the print server. A server that has stopped answering holds a
// call for minutes (the print library waits 60 s, and again); the user-interface thread waits
// for a call only a few seconds, its windows drawing meanwhile, and then gives it up: the call
// goes on alone, and what it leaves behind is released on this thread when it ends.
class PrintThread final : public QObject
{
    Q_OBJECT

public:
    // How long a call may take before it counts as a printer that does not answer.
    static constexpr std::chrono::milliseconds kAnswerLimit{4000};
    // How long a call waits for the thread while it is still held by a call already given up:
    // long enough for a server that has just come back to finish it.
    static constexpr std::chrono::milliseconds kStuckLimit{1000};

    // Created at the first use, on the user-interface thread; it lives to the end of the
    // process, as a call that never ends may keep its thread.
    static PrintThread &instance();

    // Runs `work` on the print thread and waits for it to end, at most `limit` from its start;
    // while an earlier call that was given up still holds the thread, `work` waits at most
    // kStuckLimit to start. The event loop keeps turning meanwhile, user input held back until
    // the wait is over, so that no command starts inside another. True when `work` ran to its
    // end; false when it was given up: it then ends later or, not yet started, never runs.
    // `work` owns what it uses, and is destroyed on the print thread.
    bool run(std::function<void()> work, std::chrono::milliseconds limit = kAnswerLimit);

    // Hands `work` to the print thread without waiting for it.
    void post(std::function<void()> work);

Q_SIGNALS:
    // A call has started or ended (on the user-interface thread).
    void callChanged();

private:
    struct Call
    {
        std::function<void()> work;
        bool started = false;
        bool done = false;
        bool givenUp = false;
    };

    PrintThread() = default;
    std::shared_ptr<Call> enqueue(std::function<void()> work, bool *stuck);
    void serve();
    void signalChange();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Call>> m_calls;
    std::shared_ptr<Call> m_running;
    bool m_started = false;
};

} // namespace Drucker
