#include "drawing/savedrawing.h"

#include "base/failure.h"
#include "platform/outsidefile.h"
#include "platform/programfolders.h"
#include "platform/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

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
    // A line feed, a tab or another control character (NUL among them) in a file name breaks
    // the lines of every list and script that shows it, and no child types one.
    for (const QChar c : answer)
        if (c.category() == QChar::Other_Control || c == u'/' || c == u'\\')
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
    if (!QFileInfo(folder).isDir())
        throw Failure::pathNotFound();
    // Only a regular file inside the folder is written: a link of that name, to a file
    // elsewhere or to nothing, would lead the drawing out of the folder. A read-only drawing
    // stays as it is, even where the folder would let it be replaced. A child's drawings are for
    // the user alone: the folder as the file.
    const QString path = QDir(folder).filePath(name);
    ProgramFolders::keepPrivate(folder);
    const WholeFile::Outcome outcome =
        WholeFile::replace(path, encodeBitmap(picture), WholeFile::Access::OwnerOnly);
    if (outcome != WholeFile::Outcome::Written)
        throw WholeFile::failureOf(outcome);
}

QString freeName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const auto taken = [&dir](const QString &candidate) {
        const QString path = dir.filePath(candidate);
        return QFileInfo::exists(path) || OutsideFile::isSymbolicLink(path);
    };
    if (!taken(name))
        return name;
    const QString stem = name.chopped(kExtension.size());
    for (int n = 2; n <= 1000; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(kExtension);
        if (!isSafePictureName(candidate))
            return QString();
        if (!taken(candidate))
            return candidate;
    }
    return QString();
}

void removeLeftoverSaves(const QString &folder)
{
    WholeFile::removeTemporaries(folder, kLeftoverSeconds);
}

} // namespace SaveDrawing
