#pragma once

#include <QImage>
#include <QString>

// Saving the drawing into the pictures folder: the names a child may type and the writing of
// the bitmap file, which never leaves a half-written file behind.
namespace SaveDrawing {

// The file name an answer is saved under: ".bmp" appended unless its last four characters are
// exactly ".bmp" (with case).
QString withBmpExtension(const QString &answer);

// Whether an answer of the name box may name a drawing: the file stays inside the pictures
// folder (no separator, no home or drive prefix, not absolute), it is no hidden file (no dot in
// front, so neither "." nor ".."), the name is more than blanks, it holds no control character
// (no NUL, line feed or tab), and a file name can hold it (at most 255 bytes with ".bmp").
bool isSafePictureName(const QString &answer);

// Writes `picture` as an uncompressed 24-bit Windows bitmap to `name` in `folder`, replacing
// an existing file. The bitmap goes to a temporary file beside it that is renamed over the old
// file only when it is complete and flushed (WholeFile::replace). Throws the failure: 52 for an
// unsafe name, 76 for a missing folder, 70 where writing is not permitted, 75 when writing fails (a
// full disk) or when `name` is a symbolic link (to anywhere, or to nothing): the link and what it
// leads to stay as they are.
void writeBitmap(const QImage &picture, const QString &folder, const QString &name);

// A name for `name` (ending in ".bmp") that no file of `folder` has: `name` itself where it is
// free, else "Zug (2).bmp", "Zug (3).bmp" …; empty where none is (a folder of a thousand).
QString freeName(const QString &folder, const QString &name);

// Removes the temporary files of saves that were killed before they could finish (older than
// kLeftoverSeconds) from `folder`: only names of the exact form the program gives them
// (WholeFile::isTemporaryName), never a name a person may have chosen ("Haus.bmp.backup").
inline constexpr int kLeftoverSeconds = 60;
void removeLeftoverSaves(const QString &folder);

// The bytes of `picture` as an uncompressed 24-bit Windows bitmap, at its size in logical pixels
// (a picture of a scaled screen's canvas is scaled down to that).
QByteArray encodeBitmap(const QImage &picture);

} // namespace SaveDrawing
