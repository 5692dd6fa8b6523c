#pragma once

#include "print/printsupport.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <memory>

class QPainter;
class QPrinter;

namespace Drucker {

// Where the print page puts the drawing and the footer, in millimetres from the paper's top-left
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

// The page of the drawing on a printer taken for it, through Qt's print support.
class QtPageJob final : public PageJob
{
public:
    QtPageJob(std::unique_ptr<QPrinter> printer, QString footerFamily);
    ~QtPageJob() override;
    QtPageJob(const QtPageJob &) = delete;
    QtPageJob &operator=(const QtPageJob &) = delete;

    void adjustSettings() override;
    bool drawPicture(const QImage &picture, const Margins &margins) override;
    void setFooterPosition(const Margins &margins) override;
    void setFooterFont() override;
    void printFooter(const QString &line) override;
    bool endDocument() override;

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
