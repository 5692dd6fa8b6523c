#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

// Opening and reading files that anyone may have put in the program's way: settings, language
// files, pictures. A file is opened without blocking and used only when it is a regular file, so
// that a named pipe, a device or a file of the kernel that never ends cannot stop the program;
// it is read only up to a limit of its kind. File names are taken byte for byte: a name that is
// not valid UTF-8 still names its file.
namespace OutsideFile {

enum class Status {
    Ok,
    Missing,  // no such file, or a link to nothing
    NotAFile, // a folder, a pipe, a device
    TooLarge, // larger than the limit
    Unreadable
};

// Limits of each kind of file read whole.
inline constexpr qint64 kSettingsLimit = 16 * 1024 * 1024;
inline constexpr qint64 kLanguageLimit = 4 * 1024 * 1024;

struct Contents
{
    Status status = Status::Missing;
    QByteArray bytes;
};

// The whole file at `path`, at most `limit` bytes. A file that states no size (those of /proc)
// is taken as empty and not read: reading it may block or consume what it holds.
Contents readAll(const QString &path, qint64 limit);

// Opens the regular file at `path` for reading into `file` (closed by it); Ok or why not.
Status openRegular(const QString &path, QFile &file);

// Whether `path` names a regular file (following links), without opening it.
bool isRegularFile(const QString &path);
// Whether `path` itself is a symbolic link (to anything or to nothing).
bool isSymbolicLink(const QString &path);

// The names of the regular files in `folder` (links followed) that match the wildcard
// `pattern` without regard to case, hidden ones left out, sorted without regard to case. Names
// that are not UTF-8 are listed too (see decodeName).
QStringList fileNames(const QString &folder, const QString &pattern);

// A path by which the folder of the running program can be reached. Qt spells the folder in
// UTF-8; where its real name holds other bytes, that spelling names nothing, and the folder is
// then reached through a descriptor held open for the whole run (/proc/self/fd/N), so that every
// part of the program (and Qt's own file classes) can use it.
QString programFolder();

// File names as bytes and back. Bytes that are not UTF-8 each become one code point of a range
// that text never holds (U+DC80 to U+DCFF), so that every name comes back byte for byte.
QString decodeName(const QByteArray &bytes);
QByteArray encodeName(const QString &name);
// The name as a person reads it: each byte that is not UTF-8 shown as U+FFFD.
QString displayName(const QString &name);

} // namespace OutsideFile
