#include "drawing/savedrawing.h"

#include "base/failure.h"
#include "platform/outsidefile.h"
#include "platform/programfolders.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace SaveDrawing {

namespace {
constexpr qsizetype kMaxFileNameBytes = 255;
const QLatin1String kExtension(".bmp");
} // namespace

QString withBmpExtension(const QString &answer)
{
    return answer.endsWith(kExtension, Qt::CaseSensitive) ? answer : answer + kExtension;
}

bool isSafePictureName(const QString &answer)
{
    // A name of blanks only saves a file that reads as no name; one that begins with a dot
    // (".bmp", ".Haus") a hidden file that the list of drawings never shows.
    if (answer.trimmed().isEmpty() || answer.startsWith(u'.'))
        return false;
    for (const QChar c : answer)
        if (c == QChar(0) || c == u'/' || c == u'\\')
            return false;
    if (answer.startsWith(u'~') || QDir::isAbsolutePath(answer))
        return false;
    // "C:name" is relative to another folder on a drive-letter system.
    if (answer.size() >= 2 && answer[1] == u':' && answer[0].isLetter())
        return false;
    return QFile::encodeName(withBmpExtension(answer)).size() <= kMaxFileNameBytes;
}

QByteArray encodeBitmap(const QImage &picture)
{
    // On a scaled screen the canvas keeps its image in device pixels; the file holds the
    // drawing at the canvas's size in pixels of the program's own scale, as everywhere else.
    QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    if (!qFuzzyCompare(picture.devicePixelRatio(), 1.0)) {
        const QSize logical = picture.deviceIndependentSize().toSize().expandedTo(QSize(1, 1));
        opaque = opaque.scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    opaque.setDevicePixelRatio(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(opaque))
        throw Failure::outOfMemory();
    return bytes;
}

void writeBitmap(const QImage &picture, const QString &folder, const QString &name)
{
    if (!isSafePictureName(name))
        throw Failure::badFileName();
    const QFileInfo dir(folder);
    if (!dir.isDir())
        throw Failure::pathNotFound();
    const QString path = QDir(folder).filePath(name);
    // Only a regular file inside the folder is written: a link of that name, to a file
    // elsewhere or to nothing, would lead the drawing out of the folder.
    if (OutsideFile::isSymbolicLink(path))
        throw Failure::pathFileAccess();
    const QFileInfo old(path);
    if (old.isDir())
        throw Failure::pathFileAccess();
    // A read-only drawing stays as it is, even where the folder would let it be replaced.
    if (old.exists() && !old.isWritable())
        throw Failure::permissionDenied();

    // A child's drawings are for the user alone: the folder as the file.
    ProgramFolders::keepPrivate(folder);
    const QByteArray bytes = encodeBitmap(picture);
    QSaveFile file(path); // never falls back to writing the old file in place
    if (!file.open(QIODevice::WriteOnly))
        throw dir.isWritable() ? Failure::pathFileAccess() : Failure::permissionDenied();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // On failure the temporary file goes with `file`; the old one is untouched.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Failure::pathFileAccess();
}

void removeLeftoverSaves(const QString &folder)
{
    // A save's temporary file is "<name>.bmp.XXXXXX" beside the drawing (six letters or
    // digits); one older than any save can take was left by a save that was killed.
    static const QRegularExpression kLeftover(QStringLiteral("\\.bmp\\.[A-Za-z0-9]{6}$"));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kLeftoverSeconds);
    const QDir dir(folder);
    for (const QFileInfo &file :
         dir.entryInfoList({QStringLiteral("*.bmp.??????")}, QDir::Files | QDir::Hidden)) {
        if (file.isSymLink() || !kLeftover.match(file.fileName()).hasMatch() ||
            file.lastModified().toUTC() >= before)
            continue;
        QFile::remove(file.filePath());
    }
}

} // namespace SaveDrawing
