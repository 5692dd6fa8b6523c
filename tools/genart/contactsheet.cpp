/*
 * Draws proof sheets of the built art so that a person can look it over at a glance.
 * writeContactSheet makes two of them through contactSheet: one with the steps at half size
 * followed by the other pictures, and one with the steps as the small preview shows them.
 * contactSheet reads the finished files back from the output folder, measures where the other
 * pictures go, creates a sheet of that height and only then paints. A picture that is missing or
 * unreadable does not stop the sheet; it is marked in red instead.
 */
#include "contactsheet.h"

#include "artbuild.h"
#include "lessons.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <map>

namespace {

constexpr int kMargin = 12;
constexpr int kLabelWidth = 190;
constexpr int kThumbWidth = kStepWidth / 2;
constexpr int kThumbHeight = kStepHeight / 2;
constexpr int kGap = 6;
// With six steps of 400 pixels, shown at 200, this is 24 + 190 + 1200 + 30 = 1444 pixels.
constexpr int kSheetWidth =
    2 * kMargin + kLabelWidth + kStepCount * kThumbWidth + (kStepCount - 1) * kGap;
constexpr int kRowHeight = kThumbHeight + kGap;
constexpr int kCaptionHeight = 32;
constexpr int kZoom = 4;
const QColor kMissing(200, 20, 20);

struct LessonLabel
{
    QString fileName;
    QString title;
};

struct Item
{
    QString label;
    QImage image; // null when the file cannot be read
};

// An empty folder name gives no labels, and the sheet then shows bare ids. A lesson that cannot be
// read only gets a substitute title, but an error from findLessonFiles, such as a doubled id, lies
// outside the try and reaches the caller.
std::map<int, LessonLabel> lessonLabels(const QString &lessonsDir)
{
    std::map<int, LessonLabel> labels;
    if (lessonsDir.isEmpty())
        return labels;
    for (const LessonFile &file : findLessonFiles(lessonsDir)) {
        LessonLabel label{QFileInfo(file.path).fileName(), QString()};
        try {
            label.title = LessonSource::fromFile(file.path).title();
        } catch (const LessonError &) {
            label.title = "(cannot be read)";
        }
        labels[file.id] = label;
    }
    return labels;
}

// Cursors, flags and knobs are enlarged, pixel for pixel, so that they can be judged at all.
bool isSmall(const QImage &image)
{
    return !image.isNull() && image.width() <= 64 && image.height() <= 64;
}

QList<Item> otherPictures(const QString &outDir)
{
    QList<Item> items;
    const QDir root(QFileInfo(outDir).absoluteFilePath());
    const QString overview = QString("bitmap/%1.bmp").arg(kOverviewId);
    // The overview always leads the list, even when it cannot be read; the files after it are
    // sorted by relative path, so those in art come before those in cursor.
    items.append({overview + "  (overview)", QImage(root.filePath(overview))});
    QStringList files;
    for (const char *sub : {"art", "cursor"}) {
        QDirIterator it(root.filePath(sub), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(root.relativeFilePath(it.next()));
    }
    files.sort();
    for (const QString &file : files)
        items.append({file, QImageReader(root.filePath(file)).read()});
    // The size is added only for pictures that loaded. These labels must be complete before the
    // layout, which measures their width.
    for (Item &item : items) {
        if (!item.image.isNull())
            item.label += QString("  %1 × %2").arg(item.image.width()).arg(item.image.height());
        if (isSmall(item.image))
            item.label += QString(", shown × %1").arg(kZoom);
    }
    return items;
}

// A checkerboard behind the pictures makes their transparent parts visible.
void drawChecks(QPainter &painter, const QRect &rect)
{
    painter.fillRect(rect, QColor(255, 255, 255));
    for (int y = rect.top(); y <= rect.bottom(); y += 8) {
        // Every second row starts 8 pixels further right, which staggers the grey squares;
        // intersecting with rect cuts off those that would stick out at the right and bottom
        // edges.
        for (int x = rect.left() + ((y - rect.top()) / 8 % 2) * 8; x <= rect.right(); x += 16)
            painter.fillRect(QRect(x, y, 8, 8).intersected(rect), QColor(214, 214, 214));
    }
}

// A step as the small lesson preview shows it: scaled into the inner area inside the preview's
// two-pixel border, the grid overlay scaled to the preview's outer size on top.
void drawSmallPreview(QPainter &painter, const QRect &target, const QImage &step,
                      const QImage &grid)
{
    constexpr int kBorder = 2;
    painter.fillRect(target, QColor(128, 128, 128));
    const QRect inner = target.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    painter.drawImage(inner,
                      step.scaled(inner.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (grid.isNull())
        return;
    painter.save();
    painter.setClipRect(inner);
    // The grid keeps the outer size but starts at the inner corner. For a 200 × 150 target it is
    // drawn 200 × 150 from (2, 2), and the clip to the 196 × 146 inner area cuts off its last 4
    // columns and rows. Save and restore keep that clip from affecting later drawing.
    painter.drawImage(QRect(inner.topLeft(), target.size()),
                      grid.convertToFormat(QImage::Format_ARGB32)
                          .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.restore();
}

// The size a picture takes on the sheet, used for the layout and, through the stored places, for
// the painting. An unreadable picture still gets a 40-pixel-high space.
QSize placedSize(const QImage &image)
{
    const int maxWidth = kSheetWidth - 2 * kMargin;
    if (image.isNull())
        return QSize(kThumbWidth, 40);
    if (isSmall(image))
        return image.size() * kZoom;
    if (image.width() <= maxWidth)
        return image.size();
    // Only the width limits here: 2840 × 100 fits into 1420 × 100 as 1420 × 50.
    return image.size().scaled(maxWidth, image.height(), Qt::KeepAspectRatio);
}

} // namespace

QImage contactSheet(const QString &outDir, const QString &lessonsDir, SheetView view)
{
    const bool small = view == SheetView::SmallPreview;
    const std::map<int, LessonLabel> labels = lessonLabels(lessonsDir);
    // The small preview sheet leaves the other pictures out, so the layout and painting loops over
    // items do nothing there.
    const QList<Item> items = small ? QList<Item>() : otherPictures(outDir);
    const QImage grid(QDir(outDir).filePath("art/grid.gif"));
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const int labelHeight = metrics.height() + 4;

    // Lay out the other pictures in rows first, to know the sheet's height.
    QList<QRect> places;
    // The lesson rows have a fixed height and every id gets one, built or not: 12 + 32 + 42 * 156
    // = 6596.
    const int lessonsBottom =
        kMargin + kCaptionHeight + (kLastLesson - kFirstLesson + 1) * kRowHeight;
    int x = kMargin;
    int y = lessonsBottom + kCaptionHeight;
    int rowHeight = 0;
    for (const Item &item : items) {
        const QSize size = placedSize(item.image);
        // A column is as wide as the wider of picture and label, so that a long label does not run
        // into its neighbour.
        const int width = std::max(size.width(), metrics.horizontalAdvance(item.label));
        // The test for x > kMargin keeps an item too wide for any row from wrapping away from an
        // empty one.
        if (x > kMargin && x + width > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + kGap * 2;
            rowHeight = 0;
        }
        // places[i] belongs to items[i]; the painting loop relies on both lists having the same
        // order and length. The rectangle covers the picture alone, with the label's height left
        // free above it.
        places.append(QRect(QPoint(x, y + labelHeight), size));
        x += width + kGap * 3;
        rowHeight = std::max(rowHeight, labelHeight + size.height());
    }
    const int height = small ? lessonsBottom + kMargin : y + rowHeight + kMargin;

    QImage sheet(kSheetWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(238, 238, 238));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont heading = font;
    heading.setPixelSize(18);
    heading.setBold(true);
    painter.setFont(heading);
    painter.setPen(Qt::black);
    painter.drawText(QRect(kMargin, kMargin, kSheetWidth, kCaptionHeight), Qt::AlignVCenter,
                     small ? "Lessons: steps 0 to 5 in the small preview, with the grid"
                           : "Lessons: steps 0 to 5");
    if (!small)
        painter.drawText(QRect(kMargin, lessonsBottom, kSheetWidth, kCaptionHeight),
                         Qt::AlignVCenter, "Other pictures");

    for (int id = kFirstLesson; id <= kLastLesson; ++id) {
        const int top = kMargin + kCaptionHeight + (id - kFirstLesson) * kRowHeight;
        const QImage strip(QDir(outDir).filePath(QString("bitmap/%1.bmp").arg(id)));
        const auto label = labels.find(id);
        QFont bold = font;
        bold.setBold(true);
        bold.setPixelSize(16);
        painter.setFont(bold);
        painter.setPen(strip.isNull() ? kMissing : Qt::black);
        painter.drawText(QRect(kMargin, top, kLabelWidth, 22), Qt::AlignVCenter,
                         QString::number(id));
        painter.setFont(font);
        QStringList lines;
        if (label != labels.end())
            lines << label->second.fileName << label->second.title;
        // A missing bitmap and one of unexpected size are both reported beside the id; the latter
        // is still drawn, so that the fault can be seen.
        if (strip.isNull())
            lines << "no bitmap";
        else if (strip.size() != QSize(kStepWidth, kStepHeight * kStepCount))
            lines << QString("%1 × %2!").arg(strip.width()).arg(strip.height());
        painter.drawText(QRect(kMargin, top + 24, kLabelWidth - kGap, kThumbHeight - 24),
                         Qt::AlignTop | Qt::TextWordWrap, lines.join('\n'));
        for (int step = 0; step < kStepCount && !strip.isNull(); ++step) {
            const QRect target(kMargin + kLabelWidth + step * (kThumbWidth + kGap), top,
                               kThumbWidth, kThumbHeight);
            // Bands follow the strip's real height rather than kStepHeight: at 1800 pixels step 2
            // starts at 600, while a strip of another height is still split into equal parts.
            const QRect band(0, step * strip.height() / kStepCount, strip.width(),
                             strip.height() / kStepCount);
            if (small)
                drawSmallPreview(painter, target, strip.copy(band), grid);
            else
                painter.drawImage(target,
                                  strip.copy(band).scaled(target.size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation));
        }
    }

    // Back to the font that the label widths and labelHeight were measured with.
    painter.setFont(font);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRect place = places[i];
        painter.setPen(items[i].image.isNull() ? kMissing : Qt::black);
        painter.drawText(QRect(place.left(), place.top() - labelHeight, kSheetWidth, labelHeight),
                         Qt::AlignVCenter,
                         items[i].image.isNull() ? items[i].label + "  cannot be read"
                                                 : items[i].label);
        if (items[i].image.isNull())
            continue;
        drawChecks(painter, place);
        const QImage &image = items[i].image;
        // Small pictures are enlarged without smoothing to keep their pixels sharp; those too wide
        // for the sheet are shrunk smoothly, and the rest are drawn unscaled.
        painter.drawImage(place, image.size() == place.size()
                                     ? image
                                     : image.scaled(place.size(), Qt::IgnoreAspectRatio,
                                                    isSmall(image) ? Qt::FastTransformation
                                                                   : Qt::SmoothTransformation));
    }
    return sheet;
}

QString smallSheetPath(const QString &target)
{
    const QFileInfo info(target);
    // Only the last suffix is split off: "a.b.png" becomes "a.b-small.png" in the same folder.
    return info.dir().filePath(info.completeBaseName() + "-small." + info.suffix());
}

void writeContactSheet(const QString &outDir, const QString &target, const QString &lessonsDir)
{
    // Without this check a mistyped folder would still yield a sheet, with every lesson marked as
    // missing.
    if (!QFileInfo(outDir).isDir())
        throw std::runtime_error(QString("%1: no such folder").arg(outDir).toStdString());
    const std::pair<SheetView, QString> sheets[] = {
        {SheetView::Half, target}, {SheetView::SmallPreview, smallSheetPath(target)}};
    for (const auto &[view, path] : sheets) {
        // Both sheets are PNG whatever the suffix of the target. If the first cannot be saved, the
        // second is not attempted.
        if (!contactSheet(outDir, lessonsDir, view).save(path, "PNG"))
            throw std::runtime_error(QString("%1: cannot be written").arg(path).toStdString());
    }
}
