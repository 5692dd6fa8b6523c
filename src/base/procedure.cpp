#include "base/procedure.h"

#include <QHash>

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

ErrorState g_err;
Procedure::Handler g_handler;
Procedure::EndHandler g_endHandler;
bool g_noting = false;
QHash<QString, QString> g_stepPlaces; // "module.procedure:number" -> "file:line:column"
QStringList g_clashes;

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
    const auto known = g_stepPlaces.constFind(key);
    if (known == g_stepPlaces.constEnd())
        g_stepPlaces.insert(key, place);
    else if (*known != place)
        g_clashes << key + QStringLiteral(" names ") + *known + QStringLiteral(" and ") + place;
}

bool Procedure::step(int line, const std::function<void()> &statement, std::source_location where)
{
    if (m_left)
        return false;
    if (g_noting)
        note(line, where);
    for (;;) {
        Failure failure;
        try {
            statement();
            return true;
        } catch (const Failure &f) {
            failure = f;
        } catch (const std::bad_alloc &) {
            failure = Failure::outOfMemory();
        } catch (const std::out_of_range &) {
            failure = Failure::subscriptOutOfRange();
        } catch (const std::exception &) {
            failure = Failure::invalidCall();
        }

        switch (m_mode) {
        case Mode::SkipSilently:
            return true;
        case Mode::StopSilently:
            m_left = true;
            return false;
        case Mode::Report:
            break;
        }

        switch (report(failure, line)) {
        case Answer::Retry:
            continue;
        case Answer::Ignore:
            return true;
        case Answer::End:
            endProgramNow();
            // An end handler that returns (tests) leaves the procedure like Cancel.
            m_left = true;
            return false;
        case Answer::Cancel:
            m_left = true;
            return false;
        }
    }
}

Answer Procedure::report(const Failure &failure, int line)
{
    g_err = ErrorState{failure.number, failure.description, line};
    if (!g_handler)
        return Answer::Cancel;
    return g_handler(QString::fromLatin1(m_module), QString::fromLatin1(m_name));
}
