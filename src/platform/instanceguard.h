#pragma once

#include <QString>

// Tells whether another copy of the program runs, by a lock on a file in a folder that belongs
// to the user alone: the runtime folder when it is the user's own and private, else
// $XDG_STATE_HOME/malvora (~/.local/state/malvora). The first copy holds the lock for its whole
// run; a file left by a copy that crashed, or any other file of that name, is taken over.
namespace InstanceGuard {

// True when another running copy holds the lock. Otherwise this copy takes it and keeps it.
bool anotherCopyRunning(const QString &name);
// Gives the lock up, for an end that leaves no time for the usual clean-up.
void release();

// The folder the guard lives in; empty when the user has no folder of their own for it (the
// program then starts unguarded rather than not at all).
QString folder();

} // namespace InstanceGuard
