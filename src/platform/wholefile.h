#pragma once

#include <QByteArray>
#include <QString>

// Files of the user's own that must be whole at any moment, also across a power cut: written
// into a temporary file beside them, flushed to the disk and renamed into place.
namespace WholeFile {

// Writes `bytes` to the file at `path`, whose folder is made first (ProgramFolders::
// makeUserFolder) when it is missing. A crash, a kill or a power cut at any moment leaves either
// the whole old file or the whole new one; the new file is readable by the user alone. False
// where writing fails (a full or read-only disk): the old file stays as it was, and no temporary
// file is left beside it.
bool write(const QString &path, const QByteArray &bytes);

// Removes the file at `path` and what a killed write of it left beside it.
void remove(const QString &path);

// Renames whatever lies at `path` (a file, a pipe, a link, a folder) to a name beside it that
// says it could not be read and when, so that it is kept but out of the way; the new path, or the
// empty text where it could not be renamed.
QString moveAside(const QString &path);

// Whether anything lies at `path`, a link to nothing too.
bool exists(const QString &path);

} // namespace WholeFile
