#pragma once

#include <QString>

// Tells whether another copy of the program runs, by a lock file in the user's runtime folder.
// The first copy holds the lock for its whole run; a lock left by a crashed copy is taken over.
namespace InstanceGuard {

// True when another running copy holds the lock. Otherwise this copy takes it and keeps it.
bool anotherCopyRunning(const QString &name);
// Gives the lock up, for an end that leaves no time for the usual clean-up.
void release();

} // namespace InstanceGuard
