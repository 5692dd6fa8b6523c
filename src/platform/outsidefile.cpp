/*
 * Converts file names between the system's bytes and QString, and opens, reads, tests and lists
 * files by those names. A byte that is not part of valid UTF-8 travels as one lone surrogate,
 * which encodeName turns back into the byte before a name reaches the system. On Unix, openRegular
 * and readAll share one opening step that turns away whatever is not a regular file. Elsewhere the
 * same functions rest on QFile, QFileInfo and QDir.
 */
#include "platform/outsidefile.h"

#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace OutsideFile {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Bytes below 0x80 are valid UTF-8 by themselves and are never escaped, so the range starts at
// U+DC80.
bool isEscapedByte(char16_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// The length of the UTF-8 sequence at `p` (of `n` bytes), or 0 where it is not one. Overlong
// forms, surrogates and code points beyond U+10FFFF are no UTF-8.
int utf8Length(const unsigned char *p, qsizetype n)
{
    // Reads a byte before looking at `n`, so the caller must pass at least one; the loop in
    // decodeName does.
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    // The smallest code point that needs this length: C0 AF would decode to 0x2F, below 0x80, and
    // is refused as overlong.
    char32_t min = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        length = 2, min = 0x80, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3, min = 0x800, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, c = b & 0x07;
    } else {
        // A continuation byte, or 0xF8 and above, cannot begin a sequence.
        return 0;
    }
    if (n < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decodeName(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype at = 0;
    while (at < n) {
        const int length = utf8Length(p + at, n - at);
        if (length == 0) {
            // Only this one byte is escaped, and decoding resumes at the next: 61 E9 62 becomes
            // "a", U+DCE9, "b".
            name += QChar(char16_t(kEscapeBase + p[at]));
            ++at;
        } else {
            name += QString::fromUtf8(reinterpret_cast<const char *>(p + at), length);
            at += length;
        }
    }
    return name;
}

QByteArray encodeName(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    // Start of the text not yet written. Whole runs between escapes are converted together, so a
    // real surrogate pair is not split.
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!isEscapedByte(c))
            continue;
        // A lone escape is a byte; one that is the low half of a real pair cannot occur, since
        // U+DC80..U+DCFF are never the second half of a character that a name spells.
        bytes += QStringView(name).mid(from, i - from).toUtf8();
        bytes += char(c - kEscapeBase);
        from = i + 1;
    }
    bytes += QStringView(name).mid(from).toUtf8();
    return bytes;
}

// For showing only: the replacement character no longer tells which byte stood there, so the
// result cannot be used to open the file.
QString displayName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown)
        if (isEscapedByte(c.unicode()))
            c = QChar::ReplacementCharacter;
    return shown;
}

#ifdef Q_OS_UNIX

namespace {
// Gives a descriptor that the caller must close, or -1 with the reason in `status`; `size` may be
// null and is set only on success.
int openDescriptor(const QString &path, Status *status, qint64 *size)
{
    const QByteArray name = encodeName(path);
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the program's own.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *status = (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) ? Status::Missing
                  : errno == EISDIR                                       ? Status::NotAFile
                                                                          : Status::Unreadable;
        return -1;
    }
    struct stat info
    {
    };
    // Asked of the descriptor rather than the path, so the file tested is the very one that will
    // be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *status = Status::NotAFile;
        return -1;
    }
    // The flag stays: a file of the kernel that calls itself regular may still block.
    if (size)
        *size = qint64(info.st_size);
    *status = Status::Ok;
    return fd;
}
} // namespace

Status openRegular(const QString &path, QFile &file)
{
    Status status = Status::Missing;
    const int fd = openDescriptor(path, &status, nullptr);
    if (fd < 0)
        return status;
    // Once this succeeds, `file` owns the descriptor and closes it; after a failure it must be
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::Unreadable;
    }
    return Status::Ok;
}

Contents readAll(const QString &path, qint64 limit)
{
    Contents result;
    qint64 size = 0;
    const int fd = openDescriptor(path, &result.status, &size);
    if (fd < 0)
        return result;
    // A file of exactly `limit` bytes is still read.
    if (size > limit) {
        ::close(fd);
        result.status = Status::TooLarge;
        return result;
    }
    // What is read is what the file stated when it was opened; a file that grows meanwhile is
    // read no further.
    result.bytes.resize(size);
    qint64 got = 0;
    // One read may give fewer bytes than asked for, so it is repeated from where the last one
    // stopped.
    while (got < size) {
        const ssize_t n = ::read(fd, result.bytes.data() + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return {Status::Unreadable, {}};
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    // The file may have shrunk since it was opened: 100 bytes stated and 60 read leave 60, not 40
    // filler bytes at the end.
    result.bytes.truncate(got);
    return result;
}

bool isRegularFile(const QString &path)
{
    struct stat info
    {
    };
    // stat follows links, so a link to a regular file counts as one.
    return ::stat(encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isSymbolicLink(const QString &path)
{
    struct stat info
    {
    };
    // lstat looks at the link itself, so a link whose target is gone still counts.
    return ::lstat(encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QStringList fileNames(const QString &folder, const QString &pattern)
{
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    const QByteArray base = encodeName(folder);
    DIR *dir = ::opendir(base.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        // Leaves out hidden files as well as the "." and ".." entries.
        if (bytes.startsWith('.'))
            continue;
        const QString name = decodeName(bytes);
        // The pattern matches what the name reads as: a lone escape is no text to match.
        if (match.match(displayName(name)).hasMatch() && isRegularFile(QDir(folder).filePath(name)))
            names << name;
    }
    ::closedir(dir);
    // readdir promises no order. Names that differ only in case are told apart by the exact
    // comparison, so "A.txt" comes before "a.txt".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

namespace {
QString reachableProgramFolder()
{
    const QString spelled = QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    QByteArray exe(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), size_t(exe.size()));
    // A result that fills the buffer may have been cut short, so it is not used.
    if (n <= 0 || n >= exe.size())
        return spelled;
    exe.truncate(n);
    const QByteArray folder = exe.left(exe.lastIndexOf('/'));
    // If Qt's own coding gives the folder's bytes back unchanged, the usual spelling reaches it
    // and no detour is needed.
    if (folder.isEmpty() || QFile::encodeName(QFile::decodeName(folder)) == folder)
        return spelled;
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // The descriptor stays open, since this path leads to the folder only as long as it is.
    if (fd >= 0)
        return QStringLiteral("/proc/self/fd/%1").arg(fd);
#endif
    return spelled;
}
} // namespace

QString programFolder()
{
    // Worked out once, because each run of the search may leave another descriptor open.
    static const QString folder = reachableProgramFolder();
    return folder;
}

#else

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QStringList fileNames(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

Status openRegular(const QString &path, QFile &file)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Status::Missing;
    if (!info.isFile())
        return Status::NotAFile;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) ? Status::Ok : Status::Unreadable;
}

Contents readAll(const QString &path, qint64 limit)
{
    Contents result;
    const QFileInfo info(path);
    if (!info.exists())
        return result;
    if (!info.isFile())
        return {Status::NotAFile, {}};
    if (info.size() > limit)
        return {Status::TooLarge, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Status::Unreadable, {}};
    // One byte beyond the limit is asked for, so a file that grew after the size check is noticed:
    // with a limit of 10, 11 bytes read mean TooLarge.
    result.bytes = file.read(limit + 1);
    result.status = result.bytes.size() > limit ? Status::TooLarge : Status::Ok;
    if (result.status != Status::Ok)
        result.bytes.clear();
    return result;
}

bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool isSymbolicLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

#endif

} // namespace OutsideFile
