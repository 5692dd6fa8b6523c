/*
 * Plain arithmetic for the lesson window: its size and the panels' top both follow from the
 * preview's outer size, so they change together.
 */
#include "lessons/lessonlayout.h"

#include "base/vbtypes.h"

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
    // The small window is narrower than the step panel: 240 - 249 = -9 gives -4, so the panel
    // overhangs both edges.
    return int(difference / 2); // integer division drops the remainder toward zero
}

QPoint defaultPositionTwips(double ownerWidthTwips, double toolbarTopPixels, double twipsPerPixelY,
                            double heightTwips)
{
    const qint64 left = roundHalfEven(ownerWidthTwips * 0.08);
    // Negative when the toolbar lies less than 1.1 window heights down.
    const qint64 top = roundHalfEven(toolbarTopPixels * twipsPerPixelY - heightTwips * 1.1);
    return QPoint(int(left), int(top));
}

} // namespace LessonLayout
