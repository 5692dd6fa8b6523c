/*
 * Draws a 3-D edge as up to two nested one-pixel borders made of filled strips. DrawEdge picks two
 * of the palette's four shades for each border, shrinks the rectangle for the inner one and leaves
 * the strips to border. edgeColors builds the palette that DrawEdge reads its shades from. Nothing
 * is kept between calls.
 */
#include "controls/drawedge.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace {

// One border one pixel wide along the sides in `flags`: `topLeft` on the left and top,
// `bottomRight` on the right and bottom.
void border(QPainter &p, const QRect &r, quint32 flags, const QColor &topLeft,
            const QColor &bottomRight)
{
    // DrawEdge checks only the full rectangle: one of 2 x 2 pixels with all four sides leaves an
    // inner rectangle of 0 x 0, which ends here.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    if (flags & Edge::BF_LEFT)
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    if (flags & Edge::BF_TOP)
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    // Right and bottom come after left and top, so the shared top right and bottom left corners
    // take the `bottomRight` colour.
    if (flags & Edge::BF_RIGHT)
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    if (flags & Edge::BF_BOTTOM)
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

} // namespace

QPalette edgeColors(const QColor &light, const QColor &midlight, const QColor &dark,
                    const QColor &shadow)
{
    QPalette colors;
    colors.setColor(QPalette::Light, light);
    colors.setColor(QPalette::Midlight, midlight);
    colors.setColor(QPalette::Dark, dark);
    colors.setColor(QPalette::Shadow, shadow);
    return colors;
}

bool DrawEdge(QPainter &painter, const QRect &rect, quint32 edge, quint32 flags,
              const QPalette &palette)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return false;
    const QColor light = palette.color(QPalette::Light);
    const QColor midlight = palette.color(QPalette::Midlight);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor shadow = palette.color(QPalette::Shadow);

    // If both outer bits are set, raised wins; the inner pair below is decided in the same way.
    if (edge & Edge::BDR_RAISEDOUTER)
        border(painter, rect, flags, midlight, shadow);
    else if (edge & Edge::BDR_SUNKENOUTER)
        border(painter, rect, flags, dark, light);

    // The inner border lies one pixel inside on the sides that have an outer one.
    QRect inner = rect;
    // Without an outer border the inner one keeps the full rectangle. With both and all sides, a
    // 10 pixel wide rectangle from 0 has its outer strips at 0 and 9 and its inner ones at 1 and
    // 8.
    if (edge & (Edge::BDR_RAISEDOUTER | Edge::BDR_SUNKENOUTER))
        inner.adjust(flags & Edge::BF_LEFT ? 1 : 0, flags & Edge::BF_TOP ? 1 : 0,
                     flags & Edge::BF_RIGHT ? -1 : 0, flags & Edge::BF_BOTTOM ? -1 : 0);
    if (edge & Edge::BDR_RAISEDINNER)
        border(painter, inner, flags, light, dark);
    else if (edge & Edge::BDR_SUNKENINNER)
        border(painter, inner, flags, shadow, midlight);
    return true;
}
