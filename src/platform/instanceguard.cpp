#include "platform/instanceguard.h"

#include "platform/outsidefile.h"
#include "platform/programfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace InstanceGuard {

namespace {

#ifdef Q_OS_UNIX

// A folder that no one but the user can put anything into.
bool isOwnFolder(const QString &folder, bool privateToo)
{
    struct stat info
    {
    };
    if (::stat(OutsideFile::encodeName(folder).constData(), &info) != 0)
        return false;
    const mode_t closed = privateToo ? (S_IRWXG | S_IRWXO) : (S_IWGRP | S_IWOTH);
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & closed) == 0;
}

// The guard is a lock of the kernel's on a file (flock): it ends with the process that holds
// it, however that ends, so whatever a file of that name holds (nothing, garbage, another
// host's name, an old process id) never keeps a copy from starting. Only a lock held now does.
class Guard
{
public:
    ~Guard()
    {
        // Removed while still held, so that no copy starting now takes a file that goes.
        if (m_fd >= 0) {
            ::unlink(m_path.constData());
            ::close(m_fd);
        }
    }

    enum class Result { Held, HeldElsewhere, Unavailable };

    Result take(const QByteArray &path)
    {
        // A few rounds: a file of that name may go or come between the steps.
        for (int round = 0; round < 5; ++round) {
            const int fd = ::open(path.constData(),
                                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            if (fd < 0) {
                // A link, a folder or a pipe in the guard's place is taken away (an empty
                // folder only: the user's files are never removed).
                if ((errno == ELOOP || errno == EISDIR || errno == ENXIO) &&
                    (::unlink(path.constData()) == 0 || ::rmdir(path.constData()) == 0))
                    continue;
                return Result::Unavailable;
            }
            struct stat info
            {
            };
            if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
                ::close(fd);
                if (::unlink(path.constData()) == 0)
                    continue;
                return Result::Unavailable;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const bool held = errno == EWOULDBLOCK;
                ::close(fd);
                return held ? Result::HeldElsewhere : Result::Unavailable;
            }
            // The file may have been removed by the copy that held it as it ended: then the
            // lock is on a file no one else will open, and a fresh one is taken.
            struct stat now
            {
            };
            if (::stat(path.constData(), &now) != 0 || now.st_ino != info.st_ino ||
                now.st_dev != info.st_dev) {
                ::close(fd);
                continue;
            }
            const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + "\n";
            if (::ftruncate(fd, 0) == 0) {
                [[maybe_unused]] const ssize_t written = ::write(fd, pid.constData(), pid.size());
            }
            m_fd = fd;
            m_path = path;
            return Result::Held;
        }
        return Result::Unavailable;
    }

private:
    int m_fd = -1;
    QByteArray m_path;
};

#else

class Guard
{
public:
    enum class Result { Held, HeldElsewhere, Unavailable };

    Result take(const QByteArray &path)
    {
        m_lock = std::make_unique<QLockFile>(QString::fromLocal8Bit(path));
        m_lock->setStaleLockTime(0);
        if (m_lock->tryLock(0))
            return Result::Held;
        const bool held = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        return held ? Result::HeldElsewhere : Result::Unavailable;
    }

private:
    std::unique_ptr<QLockFile> m_lock;
};

#endif

std::unique_ptr<Guard> &heldGuard()
{
    static std::unique_ptr<Guard> guard;
    return guard;
}

} // namespace

QString folder()
{
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isOwnFolder(runtime, true))
        return QDir::cleanPath(runtime);
    // Else a folder of the user's own home, never a shared one such as /tmp, where anyone could
    // put a guard in the way.
    const QString state =
        ProgramFolders::baseFolder("XDG_STATE_HOME", ".local/state") + QStringLiteral("/malvora");
    if (ProgramFolders::makeFolders(state) == 0 && isOwnFolder(state, false))
        return state;
    return {};
#else
    return QDir::tempPath();
#endif
}

void release()
{
    heldGuard().reset();
}

bool anotherCopyRunning(const QString &name)
{
    std::unique_ptr<Guard> &guard = heldGuard();
    if (guard)
        return false;
    const QString where = folder();
    // Without a folder of the user's own there is no guard: that must not keep the program from
    // starting.
    if (where.isEmpty())
        return false;
    auto candidate = std::make_unique<Guard>();
    switch (candidate->take(OutsideFile::encodeName(where + QLatin1Char('/') + name + ".lock"))) {
    case Guard::Result::Held:
        guard = std::move(candidate);
        return false;
    case Guard::Result::HeldElsewhere:
        return true;
    case Guard::Result::Unavailable:
        return false;
    }
    return false;
}

} // namespace InstanceGuard
