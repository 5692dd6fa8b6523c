/*
 * Turns one lesson's SVG into the pictures of its six steps. Loading parses the document and
 * refuses it unless the six step groups exist once each, lie side by side and hold all the drawn
 * shapes; lesser problems are collected as warnings. stepSvg then works on a copy of the parsed
 * document, removing the groups that come later and restyling the line groups that remain, and the
 * render functions paint that text to an image, a strip of six and a labelled sheet. Because the
 * checks run at loading, the later stages can take the group structure for granted. Failures are
 * thrown as LessonError.
 */
#include "lessons.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>

namespace {

// The position in this array is the step number at which a group first appears, so the order
// matters: 0 to 4 are line groups and 5 is the paint, shown in the finished step.
const std::array<QString, 6> kGroupIds = {"step0", "step1", "step2", "step3", "step4", "paint"};
constexpr int kPaintGroup = 5;

bool isNone(const QString &value)
{
    return value.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

// Every element carrying one of the lesson's group ids, in document order.
void collectGroups(const QDomElement &element, std::array<QList<QDomElement>, 6> &found)
{
    // The search goes down into matching elements too, so that findGroups can see duplicates and
    // groups nested in one another.
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString id = child.attribute("id");
        const auto it = std::find(kGroupIds.begin(), kGroupIds.end(), id);
        if (it != kGroupIds.end())
            found[it - kGroupIds.begin()].append(child);
        collectGroups(child, found);
    }
}

// Returns the six groups in the order of kGroupIds, or throws on the first fault. The elements are
// handles into doc, not copies: changing or removing one changes doc itself.
std::array<QDomElement, 6> findGroups(const QDomDocument &doc, const QString &name)
{
    std::array<QList<QDomElement>, 6> found;
    collectGroups(doc.documentElement(), found);
    std::array<QDomElement, 6> groups;
    for (int i = 0; i < kStepCount; ++i) {
        if (found[i].isEmpty())
            throw LessonError(QString("%1: no group with id \"%2\"").arg(name, kGroupIds[i]));
        if (found[i].size() > 1)
            throw LessonError(QString("%1: %2 elements with id \"%3\"")
                                  .arg(name)
                                  .arg(found[i].size())
                                  .arg(kGroupIds[i]));
        groups[i] = found[i].first();
        if (groups[i].tagName() != QLatin1String("g"))
            throw LessonError(QString("%1: \"%2\" is a <%3>, not a group <g>")
                                  .arg(name, kGroupIds[i], groups[i].tagName()));
    }
    // A group inside another would be shown or hidden with its parent, breaking the steps.
    for (int i = 0; i < kStepCount; ++i) {
        // The walk starts at the parent, so a group does not match itself. It ends above the
        // document node, which is not an element and yields an empty id.
        for (QDomNode up = groups[i].parentNode(); !up.isNull(); up = up.parentNode()) {
            const QString outer = up.toElement().attribute("id");
            if (std::find(kGroupIds.begin(), kGroupIds.end(), outer) != kGroupIds.end())
                throw LessonError(QString("%1: group \"%2\" lies inside group \"%3\"")
                                      .arg(name, kGroupIds[i], outer));
        }
    }
    return groups;
}

// Elements that draw something, and so must lie inside a group. Text, image and use are also in
// kUnsupported: outside the groups they stop the loading, inside they give a warning.
const QStringList kDrawables = {"path",     "rect",    "circle", "ellipse", "line",
                                "polyline", "polygon", "text",   "image",   "use"};
const QStringList kUnsupported = {"style",  "clipPath", "mask", "filter", "pattern",
                                  "marker", "use",      "text", "image"};

// A shape outside the six groups would appear unchanged in every step, so it is refused; what
// the renderer does not handle is only pointed out.
void checkContent(const QDomElement &element, bool inGroup, const QString &name,
                  QStringList &warnings)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        // Being inside passes down to all descendants, so a path nested several levels deep in
        // step2 is accepted.
        const bool inside = inGroup || std::find(kGroupIds.begin(), kGroupIds.end(),
                                                 child.attribute("id")) != kGroupIds.end();
        const int line = child.lineNumber();
        if (!inside && kDrawables.contains(tag))
            throw LessonError(QString("%1:%2: a <%3> outside the groups paint and step0 to step4")
                                  .arg(name)
                                  .arg(line)
                                  .arg(tag));
        if (kUnsupported.contains(tag))
            warnings << QString("%1:%2: <%3> is not supported here").arg(name).arg(line).arg(tag);
        if (child.hasAttribute("class"))
            warnings << QString("%1:%2: class attributes are not supported").arg(name).arg(line);
        checkContent(child, inside, name, warnings);
    }
}

// Rewrites a style attribute one declaration at a time. With colour #2d2d2d, "fill:none;
// stroke:red; stroke-width:3" becomes "fill:none;stroke:#2d2d2d;stroke-width:3"; the width is left
// for thicken.
QString restyle(const QString &style, const QString &colour)
{
    QStringList out;
    for (const QString &declaration : style.split(';', Qt::SkipEmptyParts)) {
        const int colon = declaration.indexOf(':');
        const QString property = declaration.left(colon).trimmed();
        const QString value = declaration.mid(colon + 1);
        if ((property == "stroke" || property == "fill") && !isNone(value))
            out << property + ':' + colour;
        else if (property == "stroke-linecap" || property == "stroke-linejoin")
            out << property + ":round";
        else
            out << declaration.trimmed();
    }
    return out.join(';');
}

// Gives every stroke and fill of a line group the step's colour. Whether a shape is stroked or
// filled stays as written: "none" stays none, and the group's own fill, black when unset, takes
// the colour as well, so a dot without a fill attribute still shows.
void recolour(QDomElement element, const QString &colour, bool isGroup)
{
    // A shape without a fill of its own is left alone, as it inherits the group's. Setting it on
    // the shape would override a group that says "none".
    if (element.hasAttribute("fill") ? !isNone(element.attribute("fill")) : isGroup)
        element.setAttribute("fill", colour);
    // Unlike fill, a missing stroke is not added to the group: SVG's default is no stroke, and
    // adding one would outline shapes meant to be filled.
    if (element.hasAttribute("stroke") && !isNone(element.attribute("stroke")))
        element.setAttribute("stroke", colour);
    if (element.hasAttribute("stroke-linecap") || isGroup)
        element.setAttribute("stroke-linecap", "round");
    if (element.hasAttribute("stroke-linejoin") || isGroup)
        element.setAttribute("stroke-linejoin", "round");
    // In SVG a style declaration wins over the attribute of the same name, so changing the
    // attributes alone would leave the old colour showing.
    if (element.hasAttribute("style"))
        element.setAttribute("style", restyle(element.attribute("style"), colour));
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        recolour(child, colour, false);
}

// Raises every line width of a line group to kMinLineWidth: the group's own, which its shapes
// inherit (1 when unset), and each one written on a shape or in a style.
void thicken(QDomElement element, bool isGroup)
{
    // "3" becomes "5.5" and "8" stays "8". Text that does not parse as a plain number is replaced
    // by the minimum as well.
    const auto raised = [](const QString &value) {
        bool ok = false;
        const double width = value.trimmed().toDouble(&ok);
        return ok && width >= kMinLineWidth ? value.trimmed() : QString::number(kMinLineWidth);
    };
    // A group with no width counts as 1 and so gets 5.5, which its shapes inherit. A shape with no
    // width gets none, or it would lose a wider one set on its group.
    if (element.hasAttribute("stroke-width") || isGroup)
        element.setAttribute("stroke-width", raised(element.attribute("stroke-width", "1")));
    if (element.hasAttribute("style")) {
        QStringList out;
        for (const QString &declaration :
             element.attribute("style").split(';', Qt::SkipEmptyParts)) {
            const int colon = declaration.indexOf(':');
            if (declaration.left(colon).trimmed() == "stroke-width")
                out << "stroke-width:" + raised(declaration.mid(colon + 1));
            else
                out << declaration.trimmed();
        }
        element.setAttribute("style", out.join(';'));
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        thicken(child, false);
}

QString colourName(QRgb rgb)
{
    // Gives the "#rrggbb" form that SVG attributes take, so kLineColour becomes "#2d2d2d".
    return QColor(rgb).name();
}

} // namespace

LessonSource LessonSource::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LessonError(QString("%1: cannot be read (%2)").arg(path, file.errorString()));
    // Later messages and captions carry the bare file name; the full path appears just in the
    // error above.
    return fromData(file.readAll(), QFileInfo(path).fileName());
}

LessonSource LessonSource::fromData(const QByteArray &data, const QString &name)
{
    LessonSource lesson;
    lesson.m_name = name;
    QString error;
    int line = 0;
    int column = 0;
    if (!lesson.m_doc.setContent(data, &error, &line, &column))
        throw LessonError(QString("%1:%2:%3: not well-formed XML: %4")
                              .arg(name)
                              .arg(line)
                              .arg(column)
                              .arg(error));
    if (lesson.m_doc.documentElement().tagName() != QLatin1String("svg"))
        throw LessonError(QString("%1: the document element is not <svg>").arg(name));
    // Called for its checks alone; the result is dropped, since stepSvg looks the groups up again
    // in its own copy. It runs before checkContent, which takes any element with a group id as a
    // group.
    findGroups(lesson.m_doc, name);
    checkContent(lesson.m_doc.documentElement(), false, name, lesson.m_warnings);
    QSvgRenderer renderer(data);
    if (!renderer.isValid())
        throw LessonError(QString("%1: Qt's SVG renderer cannot read it").arg(name));
    // The picture is stretched to 400 × 300 whatever its own proportions.
    const QRectF box = renderer.viewBoxF();
    // Divided by the box width, this compares the height the box would have at 400 wide with 300,
    // allowing 0.01 either way. 800 × 600 gives 0 and passes; 400 × 400 gives 40000 against a
    // limit of 4 and is reported.
    if (qAbs(box.width() * kStepHeight - box.height() * kStepWidth) > 0.01 * box.width())
        lesson.m_warnings << QString("%1: the view box %2 × %3 is not 4:3 and will be distorted")
                                 .arg(name)
                                 .arg(box.width())
                                 .arg(box.height());
    return lesson;
}

QString LessonSource::title() const
{
    // The title must be a direct child of the root element; without one the result is an empty
    // string.
    return m_doc.documentElement().firstChildElement("title").text().trimmed();
}

QByteArray LessonSource::stepSvg(int step) const
{
    Q_ASSERT(step >= 0 && step < kStepCount);
    // A deep copy, because the groups are removed and recoloured in place. Working on m_doc would
    // spoil it for the next step.
    QDomDocument doc = m_doc.cloneNode(true).toDocument();
    const std::array<QDomElement, 6> groups = findGroups(doc, m_name);
    const bool finished = step == kStepCount - 1;
    for (int i = 0; i < kStepCount; ++i) {
        // Step 2 keeps step0 and step1 in the line colour and step2 in the new-line colour, and
        // drops step3, step4 and paint. Step 5 keeps all six, with no line marked as new.
        const bool shown = i == kPaintGroup ? finished : i <= step;
        if (!shown) {
            // The groups were all looked up before the loop and none lies inside another, so
            // removing one leaves the other handles valid and in place.
            groups[i].parentNode().removeChild(groups[i]);
        } else if (i != kPaintGroup) {
            // The paint group is passed over here and keeps the colours and widths written in the
            // source.
            const bool isNew = !finished && i == step;
            recolour(groups[i], colourName(isNew ? kNewLineColour : kLineColour), true);
            thicken(groups[i], true);
        }
    }
    return doc.toByteArray(1);
}

QImage renderLessonStep(const LessonSource &lesson, int step)
{
    QSvgRenderer renderer(lesson.stepSvg(step));
    if (!renderer.isValid())
        throw LessonError(QString("%1: step %2 cannot be rendered").arg(lesson.name()).arg(step));
    QImage image(kStepWidth, kStepHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the areas the drawing leaves open must come out
    // white. The opaque ground also means that dropping the alpha channel at the end loses
    // nothing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The target rectangle fills the whole image, whatever the size given in the SVG.
    renderer.render(&painter, QRectF(0, 0, kStepWidth, kStepHeight));
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage renderLessonStrip(const LessonSource &lesson)
{
    // Not cleared first, as the six pictures cover it completely: step n fills the rows from n *
    // 300 to n * 300 + 299.
    QImage strip(kStepWidth, kStepHeight * kStepCount, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int step = 0; step < kStepCount; ++step)
        painter.drawImage(0, step * kStepHeight, renderLessonStep(lesson, step));
    return strip;
}

// Expects a strip laid out as renderLessonStrip makes it, 400 × 1800, since each step is cut out
// by its position.
QImage lessonPreviewSheet(const QImage &strip, const QString &caption)
{
    constexpr int kMargin = 16;
    constexpr int kCaption = 30;
    constexpr int kLabel = 24;
    constexpr int kColumns = 3;
    const int width = kMargin + kColumns * (kStepWidth + kMargin);
    // One caption line, then two rows of label, picture and margin: 16 + 30 + 2 * (24 + 300 + 16)
    // = 726 high, and 16 + 3 * 416 = 1264 wide.
    const int height = kMargin + kCaption + 2 * (kLabel + kStepHeight + kMargin);
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(kMargin, kMargin, width - 2 * kMargin, kCaption),
                     Qt::AlignLeft | Qt::AlignVCenter, caption);
    font.setBold(false);
    font.setPixelSize(14);
    painter.setFont(font);
    for (int step = 0; step < kStepCount; ++step) {
        // Step 4 falls in column 1 of row 1, so x = 16 + 416 = 432 and y = 46 + 340 = 386, with
        // its picture 24 pixels lower.
        const int x = kMargin + (step % kColumns) * (kStepWidth + kMargin);
        const int y = kMargin + kCaption + (step / kColumns) * (kLabel + kStepHeight + kMargin);
        // Set again each time round, because the frame at the end of the loop leaves the pen grey.
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y, kStepWidth, kLabel), Qt::AlignLeft | Qt::AlignVCenter,
                         step == kStepCount - 1 ? QString("Step 5 (finished)")
                                                : QString("Step %1").arg(step));
        const QRect target(x, y + kLabel, kStepWidth, kStepHeight);
        // Source and target have the same size, so the pixels are copied without scaling.
        painter.drawImage(target, strip, QRect(0, step * kStepHeight, kStepWidth, kStepHeight));
        painter.setPen(QColor(150, 150, 150));
        // The outline drawn by drawRect reaches one pixel past the rectangle's width and height,
        // so the frame runs from x - 1 to x + 400 and surrounds the picture without covering any
        // of it.
        painter.drawRect(target.adjusted(-1, -1, 0, 0));
    }
    return sheet;
}
