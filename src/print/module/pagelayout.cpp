/*
 * Works out where a drawing and its footer go on a page, in millimetres. computePageLayout fits
 * the picture twice, upright and on its side, each time into the box from marginBox less the
 * footer's height, and keeps the way with the larger scale. For the side page, paper and margins
 * are first turned into that page's own coordinates, so the fitting itself is the same for both.
 * The functions keep no state.
 */
#include "print/module/pagelayout.h"

#include <algorithm>

namespace Drucker {

namespace {

// The paper turned a quarter counter-clockwise: the upright point (x, y) lies at
// (height - y, x) on the turned page.
QRectF turned(const QRectF &upright, double paperHeight)
{
    // On paper 297 high, a printable area from (5, 10) to (205, 290) becomes left 7, top 5, width
    // 280, height 200.
    return QRectF(paperHeight - upright.bottom(), upright.left(), upright.height(),
                  upright.width());
}

struct Fit
{
    QRectF room;      // where the drawing may go: the margin box less the footer's line
    double scale = 0; // millimetres per unit of the picture
};

Fit fit(const Paper &paper, const Margins &margins, double footerHeightMm, QSizeF picture,
        bool landscape)
{
    Fit f;
    f.room = marginBox(paper, margins, landscape);
    // A footer higher than the box leaves a room of no height instead of a negative one; the scale
    // is then 0.
    f.room.setBottom(std::max(f.room.top(), f.room.bottom() - footerHeightMm));
    if (picture.width() > 0 && picture.height() > 0)
        f.scale = std::min(f.room.width() / picture.width(), f.room.height() / picture.height());
    return f;
}

} // namespace

QRectF marginBox(const Paper &paper, const Margins &margins, bool landscape)
{
    const QSizeF size = landscape ? paper.size.transposed() : paper.size;
    const QRectF printable =
        landscape ? turned(paper.printable, paper.size.height()) : paper.printable;
    // Margins lists left, right, top, bottom: the turned page's left edge is the paper's bottom,
    // its right edge the paper's top.
    const Margins m =
        landscape ? Margins{margins.bottom, margins.top, margins.left, margins.right} : margins;
    const double left = std::max<double>(m.left, printable.left());
    const double top = std::max<double>(m.top, printable.top());
    // Margins that meet or cross give a width of 0 at the left margin, so the scale cannot turn
    // negative.
    const double right = std::max(left, std::min(size.width() - m.right, printable.right()));
    const double bottom = std::max(top, std::min(size.height() - m.bottom, printable.bottom()));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

PageLayout computePageLayout(const Paper &paper, const Margins &margins, double footerHeightMm,
                             QSizeF picture)
{
    const Fit upright = fit(paper, margins, footerHeightMm, picture, false);
    const Fit onItsSide = fit(paper, margins, footerHeightMm, picture, true);
    PageLayout l;
    // A tie stays upright, as does an empty picture, whose scale is 0 both ways.
    l.landscape = onItsSide.scale > upright.scale;
    const Fit &chosen = l.landscape ? onItsSide : upright;
    const QSizeF size = picture * chosen.scale;
    // On 200 x 300 paper without margins and a 10 mm footer, a 600 x 300 picture scales to 0.33
    // upright and 0.5 on its side: it becomes 300 x 150 at (0, 20), with the footer at (0, 170).
    l.picture = QRectF(chosen.room.left() + (chosen.room.width() - size.width()) / 2,
                       chosen.room.top() + (chosen.room.height() - size.height()) / 2, size.width(),
                       size.height());
    l.footer = QPointF(chosen.room.left(), l.picture.bottom());
    return l;
}

} // namespace Drucker
