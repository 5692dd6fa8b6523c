/*
 * Traps what the program's statements throw, turns it into a numbered failure, passes that to one
 * central handler and acts on the answer. Procedure::step does so for a single statement,
 * Procedure::guard for a whole entry from the event loop. Both go through reportFailure, which
 * fills the shared error state and then calls the handler, and through obey, which turns the
 * answer into repeating, going on or leaving. The error state, the two handlers and the step notes
 * are file-wide and shared by all Procedure objects.
 */
#include "base/procedure.h"

#include <QHash>

#include <cstdlib>
#include <new>
#include <stdexcept>
#ifdef __GLIBCXX__
#include <cxxabi.h>
#endif

namespace {

ErrorState g_err;
Procedure::Handler g_handler;
Procedure::EndHandler g_endHandler;
bool g_noting = false;
QHash<QString, QString> g_stepPlaces; // "module.procedure:number" -> "file:line:column"
QStringList g_clashes;

// The failure that the exception being handled stands for: a Failure as it was thrown, the
// standard library's by their classic numbers, anything else as an invalid call.
Failure currentFailure()
{
    try {
        // Rethrows the exception now being handled so that the clauses below can sort it by type.
        // With no exception active this would call std::terminate, so the function may be called
        // only from inside a catch block.
        throw;
    } catch (const Failure &f) {
        return f;
    } catch (const std::bad_alloc &) {
        return Failure::outOfMemory();
    } catch (const std::out_of_range &) {
        return Failure::subscriptOutOfRange();
#ifdef __GLIBCXX__
    } catch (abi::__forced_unwind &) {
        throw; // a thread being cancelled has to go on unwinding
#endif
    } catch (...) {
        return Failure::invalidCall();
    }
}

Answer reportFailure(const Failure &failure, int line, const QString &module,
                     const QString &procedure)
{
    // Filled before the handler runs, because the handler is passed only the names. Nothing clears
    // it later, so Err() keeps giving the last failure reported.
    g_err = ErrorState{failure.number, failure.description, line};
    if (!g_handler)
        return Answer::Cancel;
    return g_handler(module, procedure);
}

// What the failing code does next on the handler's answer.
enum class Next { Again, On, Leave };

Next obey(Answer answer)
{
    switch (answer) {
    case Answer::Retry:
        return Next::Again;
    case Answer::Ignore:
        return Next::On;
    case Answer::End:
        endProgramNow();
        // An end handler that returns (tests) leaves like Cancel.
        return Next::Leave;
    case Answer::Cancel:
        break;
    }
    return Next::Leave;
}

} // namespace

Answer answerFromIndex(qint16 index)
{
    switch (index) {
    case 0:
        return Answer::Retry;
    case 1:
        return Answer::Ignore;
    case 3:
        return Answer::End;
    default:
        return Answer::Cancel;
    }
}

void endProgramNow()
{
    if (g_endHandler)
        g_endHandler();
    else
        std::_Exit(0);
}

const ErrorState &Err()
{
    return g_err;
}

Procedure::Procedure(const char *module, const char *name, Mode mode)
    : m_module(module), m_name(name), m_mode(mode)
{
}

void Procedure::setHandler(Handler handler)
{
    g_handler = std::move(handler);
}

void Procedure::setEndHandler(EndHandler handler)
{
    g_endHandler = std::move(handler);
}

void Procedure::noteStepNumbers(bool on)
{
    g_noting = on;
    // Switching in either direction empties the notes, so the clashes have to be read before
    // noting is switched off.
    g_stepPlaces.clear();
    g_clashes.clear();
}

QStringList Procedure::stepNumberClashes()
{
    return g_clashes;
}

void Procedure::note(int line, const std::source_location &where) const
{
    const QString key =
        QStringLiteral("%1.%2:%3").arg(QLatin1String(m_module), QLatin1String(m_name)).arg(line);
    const QString place = QStringLiteral("%1:%2:%3")
                              .arg(QString::fromUtf8(where.file_name()))
                              .arg(where.line())
                              .arg(where.column());
    // The first place seen for a number stays the known one. The column is part of the place, so
    // two steps written on one source line still count as different.
    const auto known = g_stepPlaces.constFind(key);
    if (known == g_stepPlaces.constEnd())
        g_stepPlaces.insert(key, place);
    else if (*known != place)
        g_clashes << key + QStringLiteral(" names ") + *known + QStringLiteral(" and ") + place;
}

bool Procedure::step(int line, const std::function<void()> &statement, std::source_location where)
{
    // Once the procedure has been left, later steps do nothing, so callers can list their steps
    // without testing each result.
    if (m_left)
        return false;
    if (g_noting)
        note(line, where);
    for (;;) {
        // The failure is copied out and the catch block closed before the handler is asked, so the
        // handler runs with no exception being handled.
        Failure failure;
        try {
            statement();
            return true;
        } catch (...) {
            failure = currentFailure();
        }

        switch (m_mode) {
        case Mode::SkipSilently:
            // True here means go on, not that the statement ran to its end. The silent modes do
            // not touch Err().
            return true;
        case Mode::StopSilently:
            m_left = true;
            return false;
        case Mode::Report:
            break;
        }

        switch (obey(report(failure, line))) {
        case Next::Again:
            // Continues the outer loop: the statement runs again from its beginning, repeating any
            // effect it had before it threw.
            continue;
        case Next::On:
            return true;
        case Next::Leave:
            m_left = true;
            return false;
        }
    }
}

Answer Procedure::report(const Failure &failure, int line)
{
    return reportFailure(failure, line, QString::fromLatin1(m_module), QString::fromLatin1(m_name));
}

bool Procedure::guard(const std::function<void()> &entry, const Names &names) noexcept
{
    Failure failure;
    // The outer try also covers names() and the handler; as the function is noexcept, an exception
    // escaping from either would terminate the program.
    try {
        for (;;) {
            try {
                entry();
                return true;
            } catch (...) {
                failure = currentFailure();
            }
            const auto [module, procedure] = names();
            if (obey(reportFailure(failure, 0, module, procedure)) != Next::Again)
                return false;
        }
    } catch (...) {
        // The report itself failed: nothing is left that could show it, and it must not unwind
        // into the event loop either.
        qWarning("A failure could not be reported: %s (%d)", qPrintable(failure.description),
                 failure.number);
        return false;
    }
}
