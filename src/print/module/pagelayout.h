#pragma once

#include "print/printsupport.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace Drucker {

// The paper as the printer gives it, upright, in millimetres: its size and the printable area
// on it (from the paper's top-left corner). The margins are measured on the upright page too.
struct Paper
{
    QSizeF size;
    QRectF printable;
};

// Where the print page puts the drawing and the footer, in millimetres from the top-left corner
// of the paper as it is turned for the page.
struct PageLayout
{
    bool landscape = false;
    QRectF picture;
    QPointF footer; // the top-left corner of the footer line
};

// The rectangle within the margins on the paper turned upright or on its side, no larger than
// the printable area. A page printed on its side is turned a quarter counter-clockwise onto the
// paper, as the print server turns it: its top lies along the paper's left edge, its left along
// the paper's bottom.
QRectF marginBox(const Paper &paper, const Margins &margins, bool landscape);

// The drawing as large as it fits within the margins above a footer line `footerHeightMm`
// high, its proportions those of `picture`, centred there; on the paper's side where that
// gives it more room. The footer starts at the left margin right below the drawing.
PageLayout computePageLayout(const Paper &paper, const Margins &margins, double footerHeightMm,
                             QSizeF picture);

} // namespace Drucker
