#pragma once

#include "base/failure.h"

#include <QByteArray>
#include <QString>

// Writing the files a user keeps (the drawings, the saved error protocol, the protocol log) so
// that none is ever left half-written, and none is written through a symbolic link or into a
// pipe or device put in its place. File names are taken byte for byte (OutsideFile::encodeName).
namespace WholeFile {

enum class Outcome {
    Written,
    NoFolder,     // the folder is missing
    NotPermitted, // the folder or the file may not be written (also a read-only disk)
    NotAFile,     // a symbolic link of that name (to anything or nothing), a folder, a pipe
    Failed        // writing failed (a full disk); what the file held stays as it was
};

// The classic failure of an outcome that is not Written: 76, 70, 75.
Failure failureOf(Outcome outcome);

// Who may read a file that replace writes: as the old file allowed (a new one as the umask
// allows), or its owner alone.
enum class Access { AsBefore, OwnerOnly };

// Creates or replaces the file at `path` with `bytes`: they go into a temporary file of the
// program's own name beside it, and only once every byte is written and flushed to the disk is
// that renamed over the old file, whose permissions it takes unless `access` says otherwise. A
// link, folder or pipe of that name is left as it is; a read-only file is not replaced.
Outcome replace(const QString &path, const QByteArray &bytes, Access access = Access::AsBefore);

// Appends `bytes` to the regular file at `path`, creating it if missing. It is never opened
// through a link and never waits on a pipe; when not every byte can be written, the file is
// cut back to its old length.
Outcome append(const QString &path, const QByteArray &bytes);

// Creates or replaces the file at `path`, readable by the user alone, as replace does, making
// its folder first (ProgramFolders::makeUserFolder) when it is missing; false where it is not
// written (a full or read-only disk, a link in its place), and the old file stays as it was.
bool write(const QString &path, const QByteArray &bytes);

// Removes the file at `path` and what killed writes left in its folder.
void remove(const QString &path);

// Renames whatever lies at `path` (a file, a pipe, a link, a folder) to a name beside it that
// says it could not be read and when, so that it is kept but out of the way; the new path, or
// the empty text where it could not be renamed.
QString moveAside(const QString &path);

// Whether anything lies at `path`, a link to nothing too.
bool exists(const QString &path);

// Whether `name` is of the exact form of replace's temporary files (".malvora-" and eight
// letters or digits, then ".tmp"), a name no person gives a file.
bool isTemporaryName(const QString &name);
// Removes from `folder` the temporary files (no links) older than `seconds`, left by a write
// that was killed before its rename; nothing else is touched.
void removeTemporaries(const QString &folder, int seconds);

} // namespace WholeFile
