/*
 * Replaces, appends to, removes and renames files so that a failure leaves the old contents in
 * place or restores the old length where it can. On Unix, replace opens the folder, checks what
 * has the name, fills a fresh temporary file there, flushes and closes it, and only then renames
 * it; that order is what keeps the old file whole. write and remove build on replace and on the
 * clean-up of temporaries, which recognises leftovers by the name pattern that temporaryName
 * produces. The second half does the same work with Qt's classes on other systems, and nothing is
 * kept between calls.
 */
#include "platform/wholefile.h"

#include "platform/outsidefile.h"
#include "platform/programfolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFile>
#include <QSaveFile>
#endif

namespace WholeFile {

namespace {
// Used both to make the names and to recognise them, so both sides change together. The prefix and
// suffix are also spelled out in the pattern of isTemporaryName and must be changed there too.
constexpr int kRandomLetters = 8;
const QLatin1String kTemporaryPrefix(".malvora-");
const QLatin1String kTemporarySuffix(".tmp");

// The array's size counts the closing null, so 63 - 1 = 62 is the bound and the index runs from 0
// to 61; the null never gets into a name.
QByteArray temporaryName()
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = QByteArray(kTemporaryPrefix.data(), kTemporaryPrefix.size());
    for (int i = 0; i < kRandomLetters; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name + QByteArray(kTemporarySuffix.data(), kTemporarySuffix.size());
}

// The mark goes before the last suffix, so that the file keeps its type: "a.b.txt" becomes
// "a.b-unreadable-", the local time, then ".txt". Attempt 0 adds no number; attempt 2 puts "-2"
// after the time, for names already taken within the same second.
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

Failure failureOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NoFolder:
        return Failure::pathNotFound();
    case Outcome::NotPermitted:
        return Failure::permissionDenied();
    // NotAFile and Failed share this failure. Written would end here as well, so ask only after
    // something went wrong.
    default:
        return Failure::pathFileAccess();
    }
}

bool isTemporaryName(const QString &name)
{
    static const QRegularExpression kForm(
        QStringLiteral("^\\.malvora-[A-Za-z0-9]{%1}\\.tmp$").arg(kRandomLetters));
    return kForm.match(name).hasMatch();
}

bool write(const QString &path, const QByteArray &bytes)
{
    // The folder comes first because replace does not make one and would answer NoFolder. When it
    // cannot be made, replace is not called.
    return ProgramFolders::makeUserFolder(QFileInfo(path).path()) &&
           replace(path, bytes, Access::OwnerOnly) == Outcome::Written;
}

void remove(const QString &path)
{
    QFile::remove(path);
    // With 0 seconds the age is not looked at, so even a temporary file written a moment ago goes.
    removeTemporaries(QFileInfo(path).path(), 0);
}

void removeTemporaries(const QString &folder, int seconds)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-seconds);
    const QDir dir(folder);
    // The names begin with a dot, so without QDir::Hidden the listing would leave them out.
    for (const QFileInfo &file :
         dir.entryInfoList({kTemporaryPrefix + QLatin1Char('*') + kTemporarySuffix},
                           QDir::Files | QDir::Hidden)) {
        // The wildcard also lets through names such as ".malvora-x.tmp"; the exact form decides.
        // With 3600 seconds, a file changed ten minutes ago is kept, as a write may still be busy
        // with it.
        if (file.isSymLink() || !isTemporaryName(file.fileName()) ||
            (seconds > 0 && file.lastModified().toUTC() >= before))
            continue;
        QFile::remove(file.filePath());
    }
}

#ifdef Q_OS_UNIX

namespace {

// A descriptor closed when it goes.
class Descriptor
{
public:
    // Takes over the descriptor; a negative one, from a failed open, is held as "none" and never
    // closed.
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Closes it now; false when closing reports a failure (some file systems report a failed
    // write only then).
    bool close()
    {
        const int fd = m_fd;
        // Forgotten before it is closed, so that the destructor does not close the same number
        // again, which may by then belong to another file. Call this only while a descriptor is
        // held.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Translates the error of a failed open. What is not listed, such as a full disk, counts as
// Failed.
Outcome outcomeOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Outcome::NoFolder;
    case EACCES:
    case EPERM:
    case EROFS:
        return Outcome::NotPermitted;
    case ELOOP: // O_NOFOLLOW met a link
    case EISDIR:
    case ENXIO: // a pipe nobody reads
        return Outcome::NotAFile;
    default:
        return Outcome::Failed;
    }
}

// A write may take fewer bytes than offered: of 10 bytes it may take 4, and the next round offers
// the 6 from offset 4. An interrupted call is repeated. A result of 0 counts as a failure, as the
// loop might otherwise never end. Empty input succeeds without a write.
bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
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

} // namespace

Outcome replace(const QString &path, const QByteArray &bytes, Access access)
{
    const bool ownerOnly = access == Access::OwnerOnly;
    const QByteArray full = OutsideFile::encodeName(path);
    const qsizetype slash = full.lastIndexOf('/');
    // "a.txt" gives the folder ".", "/a.txt" gives "/", and "/d/a.txt" gives "/d".
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? "/" : full.left(slash);
    const QByteArray name = full.mid(slash + 1);
    // The folder stays open to the end and the later calls name files relative to it, so they all
    // act in this one folder even if its path is renamed meanwhile.
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return errno == EACCES ? Outcome::NotPermitted : Outcome::NoFolder;
    struct stat old
    {
    };
    const bool exists = ::fstatat(dir.get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return Outcome::NotAFile;
    // A rename needs write permission for the folder only, so without this question a read-only
    // file would be replaced. It is asked for the effective user, as whom the files are opened.
    if (exists && ::faccessat(dir.get(), name.constData(), W_OK, AT_EACCESS) != 0)
        return Outcome::NotPermitted;

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporaryName();
        // O_EXCL makes the call fail on a name already in use, and only then is another name
        // tried. When an old file exists its permissions are not yet applied, so the new one
        // starts at 0600 and nobody else can read the bytes before that; a new file gets 0666 less
        // the umask.
        fd = ::openat(dir.get(), temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      exists || ownerOnly ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return outcomeOfErrno(errno);
    }
    if (fd < 0)
        return Outcome::Failed;
    // From here the descriptor has an owner. The mask 07777 strips the file type from the old
    // mode: 0100644 becomes 0644.
    Descriptor file(fd);
    // Flushed to the disk before the rename: otherwise a crash soon after could leave the new
    // name on a file whose bytes never reached it.
    bool whole = writeAll(file.get(), bytes) &&
                 (ownerOnly || !exists || ::fchmod(file.get(), old.st_mode & 07777) == 0) &&
                 ::fdatasync(file.get()) == 0;
    // The close stands first so that it happens even after a failed write; the other way round, &&
    // would skip it.
    whole = file.close() && whole;
    // The rename replaces whatever has the name by then, a link too, never what a link leads to.
    if (whole && ::renameat(dir.get(), temporary.constData(), dir.get(), name.constData()) == 0) {
        ::fsync(dir.get());
        // Flushing the folder makes the rename itself last. Its result changes nothing here, as
        // the new file already has the name.
        return Outcome::Written;
    }
    ::unlinkat(dir.get(), temporary.constData(), 0);
    return Outcome::Failed;
}

Outcome append(const QString &path, const QByteArray &bytes)
{
    // Not blocking, so that opening a pipe never waits for a reader; a pipe someone reads, or a
    // device, is refused once it is open, before anything is written.
    const QByteArray name = OutsideFile::encodeName(path);
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool created = false;
    int fd = ::open(name.constData(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL makes sure that `created` is true only for a file made by this call, which may
        // therefore be deleted again on failure. If another program makes the file between the two
        // opens, the result is Failed.
        fd = ::open(name.constData(), kFlags | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
    }
    const Descriptor file(fd);
    if (!file)
        return outcomeOfErrno(errno);
    struct stat info
    {
    };
    // The size read here is also the length to which a failed append is cut back, so it must be
    // taken before the first write.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Outcome::NotAFile;
    if (writeAll(file.get(), bytes) && ::fdatasync(file.get()) == 0)
        return Outcome::Written;
    // Half a protocol would run into the next one; a file made for it goes again.
    if (created)
        ::unlink(name.constData());
    else if (::ftruncate(file.get(), info.st_size) != 0)
        qWarning("%s could not be cut back to its old length", name.constData());
    return Outcome::Failed;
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
    // Renamed as it is, whatever it is: a pipe is never opened, a link never followed.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString aside = asideName(path, attempt);
        // On Unix a rename silently replaces a file at the target, so a name in use has to be
        // passed over first.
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

Outcome replace(const QString &path, const QByteArray &bytes, Access access)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        return Outcome::NoFolder;
    // The link is asked about separately because exists() follows it and is false for a link that
    // leads nowhere.
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return Outcome::NotAFile;
    if (info.exists() && !info.isWritable())
        return Outcome::NotPermitted;
    // QSaveFile writes to a temporary file as well, and the old file is replaced only by commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::NotPermitted;
    if (access == Access::OwnerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A write kept in the buffer fails only as it is flushed: that must be seen before commit.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return Outcome::Failed;
    }
    return file.commit() ? Outcome::Written : Outcome::Failed;
}

Outcome append(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return Outcome::NotAFile;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return Outcome::NotPermitted;
    // The length to return to when not all bytes get written.
    const qint64 before = file.size();
    if (file.write(bytes) == bytes.size() && file.flush())
        return Outcome::Written;
    file.resize(before);
    return Outcome::Failed;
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
        // QFile::rename does not overwrite an existing file, so a name taken after the check makes
        // the move fail.
        if (!exists(aside))
            return QFile::rename(path, aside) ? aside : QString();
    }
    return QString();
}

#endif

} // namespace WholeFile
