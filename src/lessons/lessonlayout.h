#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

// The lesson window's arrangement: the preview at the top left, the window sized around it, the
// panels centred below it, and where the window goes on the screen.
namespace LessonLayout {

inline constexpr QPoint kPreviewPlace(16, 16);
inline constexpr int kPreviewBorder = 2;
// Step panel, lesson panel, file panel.
inline constexpr std::array<QSize, 3> kPanelSizes = {QSize(249, 97), QSize(249, 49),
                                                     QSize(257, 100)};
inline constexpr int kDesignHeightTwips = 6390;

QSize previewOuterSize(bool large); // 400 x 300 or 200 x 150
QSize previewInnerSize(bool large); // the outer size less the border on each side
QSize windowSize(bool large);       // the preview's outer size + 40 wide, + 120 high
int panelTop(bool large);           // directly below the preview

// The panel's left in a window of `windowWidth`: the difference of the widths rounded to a
// whole number, then halved with the remainder dropped toward zero.
int panelLeft(double windowWidth, double panelWidth);

// Where the window goes when no position is stored, in twips: left at 8 % of the drawing
// window's width, top so far above the drawing window's toolbar panel that the designed window
// height fits 1.1 times between them. Both are used directly as screen coordinates.
QPoint defaultPositionTwips(double ownerWidthTwips, double toolbarTopPixels, double twipsPerPixelY,
                            double heightTwips = kDesignHeightTwips);

} // namespace LessonLayout
