#include "platform/instanceguard.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

namespace InstanceGuard {

namespace {
std::unique_ptr<QLockFile> &heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
} // namespace

void release()
{
    heldLock().reset();
}

bool anotherCopyRunning(const QString &name)
{
    std::unique_ptr<QLockFile> &lock = heldLock();
    if (lock)
        return false;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    auto candidate = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name + ".lock");
    // A lock is stale only when its process no longer runs, however old it is.
    candidate->setStaleLockTime(0);
    if (candidate->tryLock(0)) {
        lock = std::move(candidate);
        return false;
    }
    // Only a lock held by a live process means another copy; a folder we cannot write to must not
    // keep the program from starting.
    return candidate->error() == QLockFile::LockFailedError;
}

} // namespace InstanceGuard
