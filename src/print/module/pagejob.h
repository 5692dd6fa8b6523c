#pragma once

#include "print/module/pagelayout.h"
#include "print/printsupport.h"

#include <QFont>
#include <QPointF>
#include <memory>

class QPainter;
class QPrinter;

namespace Drucker {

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
    Paper m_paper; // upright, mm
    PageLayout m_layout;
    QPointF m_position; // the print position, mm on the page as it is turned
};

} // namespace Drucker
