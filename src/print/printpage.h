#pragma once

#include "print/drucker.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;

namespace Drucker {

// Where the drawing and the footer go on the page, in millimetres from the paper's top-left
// corner.
struct PageLayout
{
    QRectF picture;
    QPointF footer; // the top-left corner of the footer line
};

// The drawing fills the rectangle from (left, top) with the printable width less the right
// margin and the printable height less the bottom margin; the footer line starts below its
// bottom-left corner. Where the line would fall below the printable area, the rectangle ends
// higher so that the footer stays on the page. `printable` is the printable area on the paper.
PageLayout computePageLayout(const QRectF &printable, const Margins &margins,
                             double footerHeightMm);

// One printed page of the drawing on the default printer, no dialog: each step of the print
// command is a call that may fail (482 Printer error). Without a printer nothing is printed, not
// even to a file. Once taking the printer has failed, the later steps do nothing.
class PrintPage
{
public:
    explicit PrintPage(QString footerFamily);
    ~PrintPage();
    PrintPage(const PrintPage &) = delete;
    PrintPage &operator=(const PrintPage &) = delete;

    bool ready() const { return m_printer != nullptr; }

    void takeDefaultPrinter();
    // Full page (coordinates from the paper's corner), colour, printed on one side.
    void adjustSettings();
    void drawPicture(const QImage &picture, const Margins &margins);
    void setFooterPosition(const Margins &margins);
    void setFooterFont();
    void printFooter(const QString &notice);
    void endDocument();

    static QFont footerFont(const QString &family);

private:
    QPointF toDevice(QPointF mm) const;

    QString m_family;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QRectF m_printable; // mm on the paper
    QPointF m_position; // the print position, mm
};

} // namespace Drucker
