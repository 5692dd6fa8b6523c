#include "platform/wholefile.h"

#include "platform/outsidefile.h"
#include "platform/programfolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFile>
#include <QSaveFile>
#endif

namespace WholeFile {

namespace {

// One temporary name a file: the writes of one file follow each other, and a write that was
// killed leaves one file behind at most, which the next write replaces.
QString temporaryOf(const QString &path)
{
    return path + QStringLiteral(".new");
}

QString asideName(const QString &path, int attempt)
{
    const QFileInfo info(path);
    QString name = info.completeBaseName() + QStringLiteral("-unreadable-") +
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (attempt > 0)
        name += QLatin1Char('-') + QString::number(attempt);
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A rename reaches the disk with its folder: without this a power cut could still find the old
// name, or none.
void syncFolder(const QString &folder)
{
    const int fd =
        ::open(OutsideFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool write(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(path).path();
    if (!ProgramFolders::makeUserFolder(folder))
        return false;
    const QByteArray target = OutsideFile::encodeName(path);
    const QByteArray temporary = OutsideFile::encodeName(temporaryOf(path));
    // Whatever lies at the temporary name goes first: a link there is removed, never written
    // through.
    ::unlink(temporary.constData());
    const int fd =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(folder);
    return true;
}

void remove(const QString &path)
{
    ::unlink(OutsideFile::encodeName(path).constData());
    ::unlink(OutsideFile::encodeName(temporaryOf(path)).constData());
    syncFolder(QFileInfo(path).path());
}

bool exists(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(OutsideFile::encodeName(path).constData(), &info) == 0;
}

QString moveAside(const QString &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString aside = asideName(path, attempt);
        if (exists(aside))
            continue;
        if (::rename(OutsideFile::encodeName(path).constData(),
                     OutsideFile::encodeName(aside).constData()) != 0)
            return QString();
        return aside;
    }
    return QString();
}

#else

bool write(const QString &path, const QByteArray &bytes)
{
    if (!ProgramFolders::makeUserFolder(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void remove(const QString &path)
{
    QFile::remove(path);
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString moveAside(const QString &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString aside = asideName(path, attempt);
        if (!exists(aside))
            return QFile::rename(path, aside) ? aside : QString();
    }
    return QString();
}

#endif

} // namespace WholeFile
