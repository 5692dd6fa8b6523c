#include "lessons/lessonlayout.h"

#include "base/vbtypes.h"

#include <algorithm>

namespace LessonLayout {

QSize previewOuterSize(bool large)
{
    return large ? QSize(400, 300) : QSize(200, 150);
}

QSize previewInnerSize(bool large)
{
    return previewOuterSize(large) - QSize(2 * kPreviewBorder, 2 * kPreviewBorder);
}

QSize windowSize(bool large)
{
    return previewOuterSize(large) + QSize(40, 120);
}

int panelTop(bool large)
{
    return kPreviewPlace.y() + previewOuterSize(large).height();
}

int panelLeft(double windowWidth, double panelWidth)
{
    const qint64 difference = roundHalfEven(windowWidth - panelWidth);
    return int(difference / 2); // integer division drops the remainder toward zero
}

QPoint defaultPositionTwips(double ownerWidthTwips, double toolbarTopPixels, double twipsPerPixelY,
                            double heightTwips)
{
    const qint64 left = roundHalfEven(ownerWidthTwips * 0.08);
    const qint64 top = roundHalfEven(toolbarTopPixels * twipsPerPixelY - heightTwips * 1.1);
    return QPoint(int(left), int(top));
}

QPoint keepInside(const QRect &window, const QRect &available)
{
    int x = window.x();
    int y = window.y();
    x = std::min(x, available.x() + available.width() - window.width());
    y = std::min(y, available.y() + available.height() - window.height());
    x = std::max(x, available.x());
    y = std::max(y, available.y());
    return QPoint(x, y);
}

} // namespace LessonLayout
