#pragma once

#include "base/failure.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <source_location>
#include <utility>

// What the central handler answered about a failed statement. The values are the indexes of the
// error dialog's answer buttons.
enum class Answer : qint16 { Retry = 0, Ignore = 1, Cancel = 2, End = 3 };

// The answer of a button index; any index but the four is taken as Cancel.
Answer answerFromIndex(qint16 index);

// Ends the program at once: no window's closing handling runs and nothing is saved. Every
// immediate end goes through here (tests replace it with Procedure::setEndHandler).
void endProgramNow();

// The facts of the failure being reported, read by the central handler (number, description and
// the number of the failing statement, 0 where it has none).
struct ErrorState
{
    int number = 0;
    QString description;
    int line = 0;
};
const ErrorState &Err();

// Runs a procedure's numbered statements. A statement that throws a Failure is handed to the
// central handler and the answer is obeyed: Retry runs the statement again, Ignore goes on with
// the next one, Cancel skips the rest of the procedure, End leaves the program at once.
//
// Some procedures pass over their failures without reporting them: SkipSilently goes on with the
// next statement, StopSilently skips the rest.
class Procedure
{
public:
    enum class Mode { Report, SkipSilently, StopSilently };

    Procedure(const char *module, const char *name, Mode mode = Mode::Report);

    // Runs statement number `line`; false once the procedure has been left.
    bool step(int line, const std::function<void()> &statement,
              std::source_location where = std::source_location::current());
    bool left() const { return m_left; }

    // Runs `entry`, a way in from the event loop to the program's statements (an event handler,
    // a slot, a timer, a queued call), so that nothing it throws unwinds into the event loop. A
    // failure no step trapped is reported as a statement's is, with line 0 and the module and
    // procedure names that `names` gives (asked only then), and the answer is obeyed: Retry runs
    // the entry again, Ignore and Cancel go on after it, End ends the program. A report that
    // fails in turn is noted on the diagnostic output. Returns whether the entry ran to its end.
    using Names = std::function<std::pair<QString, QString>()>;
    static bool guard(const std::function<void()> &entry, const Names &names) noexcept;

    // The central handler: module and procedure name in, answer out. Reads Err() for the facts.
    using Handler = std::function<Answer(const QString &module, const QString &procedure)>;
    static void setHandler(Handler handler);
    // How the program ends at once (no closing handling, nothing saved); nullptr restores the
    // real end.
    using EndHandler = std::function<void()>;
    static void setEndHandler(EndHandler handler);

    // A report names its statement by number, so within one procedure a number must name one
    // statement. While noting (tests), every number run is noted with the place of its statement;
    // clashes lists the numbers that named two places.
    static void noteStepNumbers(bool on);
    static QStringList stepNumberClashes();

private:
    Answer report(const Failure &failure, int line);
    void note(int line, const std::source_location &where) const;

    const char *m_module;
    const char *m_name;
    Mode m_mode;
    bool m_left = false;
};
