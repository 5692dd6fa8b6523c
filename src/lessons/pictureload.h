#pragma once

#include <QImage>
#include <QString>

class QIODevice;

// Reading pictures that may come from anywhere: saved drawings in the pictures folder and the
// program's own lesson bitmaps. Whatever is not a whole, readable picture of a sensible size is
// refused before anything large is allocated.
namespace PictureLoad {

// Larger than any canvas a screen can hold, small enough to decode without harm.
inline constexpr int kMaxSide = 8192;
inline constexpr qint64 kMaxPixels = qint64(8192) * 6144;
// No file of a picture within those limits is larger: four bytes a pixel and its headers.
inline constexpr qint64 kMaxFileBytes = kMaxPixels * 4 + 64 * 1024;

// The picture in `device`; throws Failure::invalidPicture() for anything else.
QImage readPicture(QIODevice &device);
// The picture file at `path`, opaque: a picture with an alpha channel is laid on a white page.
// Failure::fileNotFound() when there is none or it is no regular file (a folder, a pipe, a
// device).
QImage loadPictureFile(const QString &path);
// Bitmap resource `id` of the program; Failure::resourceNotFound() when it has none.
QImage loadBitmapResource(int id);

} // namespace PictureLoad
