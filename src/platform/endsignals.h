#pragma once

#include <functional>

class QObject;

// The signals by which a desktop ends a session (SIGTERM at logout or shutdown, SIGHUP when the
// terminal goes, SIGINT from Ctrl+C) reach the program as a call of `end` on its event loop. The
// handler itself only writes the signal's number into a pipe that the event loop watches;
// nothing else may safely run inside a signal handler.
namespace EndSignals {

// Installs the handlers; `end` runs once, on the thread of `context`, for the first signal.
// Returns false where the platform has no such signals or the pipe cannot be made.
bool install(QObject *context, std::function<void()> end);

} // namespace EndSignals
