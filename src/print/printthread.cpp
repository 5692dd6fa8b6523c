#include "print/printthread.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <thread>

namespace Drucker {

namespace {
// A wait longer than this shows the wait cursor.
constexpr std::chrono::milliseconds kCursorAfter{250};
} // namespace

PrintThread &PrintThread::instance()
{
    // Never destroyed: the thread may still be held by a server that does not answer when the
    // program ends, and would find its object gone.
    static PrintThread *const thread = new PrintThread;
    return *thread;
}

std::shared_ptr<PrintThread::Call> PrintThread::enqueue(std::function<void()> work, bool *stuck)
{
    auto call = std::make_shared<Call>();
    call->work = std::move(work);
    const std::lock_guard lock(m_mutex);
    if (stuck)
        *stuck = m_running && m_running->givenUp;
    m_calls.push_back(call);
    if (!m_started) {
        m_started = true;
        std::thread([this] { serve(); }).detach();
    }
    m_wake.notify_one();
    return call;
}

bool PrintThread::run(std::function<void()> work, std::chrono::milliseconds limit)
{
    bool stuck = false;
    const std::shared_ptr<Call> call = enqueue(std::move(work), &stuck);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool startSeen = false;
    // True once the call has ended; its own time runs from its start.
    const auto ended = [&] {
        const std::lock_guard lock(m_mutex);
        if (call->started && !startSeen) {
            startSeen = true;
            deadline.start(limit);
        }
        return call->done;
    };
    connect(this, &PrintThread::callChanged, &loop, [&] {
        if (ended())
            loop.quit();
    });
    deadline.start(stuck ? std::min(limit, kStuckLimit) : limit);
    bool waitCursor = false;
    if (!ended()) {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QTimer::singleShot(kCursorAfter, &loop, [&] {
                QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
                waitCursor = true;
            });
        }
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (waitCursor)
        QGuiApplication::restoreOverrideCursor();
    const std::lock_guard lock(m_mutex);
    if (!call->done)
        call->givenUp = true;
    return call->done;
}

void PrintThread::post(std::function<void()> work)
{
    enqueue(std::move(work), nullptr);
}

void PrintThread::serve()
{
    for (;;) {
        std::shared_ptr<Call> call;
        std::function<void()> spent;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_calls.empty(); });
            call = std::move(m_calls.front());
            m_calls.pop_front();
            if (call->givenUp) {
                spent = std::move(call->work);
            } else {
                m_running = call;
                call->started = true;
            }
        }
        if (!spent)
            signalChange();
        if (spent)
            continue; // given up before it started: dropped here, on this thread
        try {
            call->work();
        } catch (...) {
            // Nothing is thrown across the print support; a stray exception ends only the call.
        }
        {
            const std::lock_guard lock(m_mutex);
            call->done = true;
            m_running.reset();
            spent = std::move(call->work);
        }
        // What the call kept alive (a printer, a page) is released here, whoever gave it up.
        spent = nullptr;
        signalChange();
    }
}

void PrintThread::signalChange()
{
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT callChanged(); }, Qt::QueuedConnection);
}

} // namespace Drucker
