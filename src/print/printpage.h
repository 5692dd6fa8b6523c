#pragma once

#include "print/printsupport.h"

#include <QImage>
#include <QString>
#include <memory>

namespace Drucker {

// One printed page of the drawing on the default printer, no dialog: each step of the print
// command is a call that may fail (482 Printer error). Without a printer, or without the print
// support, nothing is printed, not even to a file. Once taking the printer has failed, the later
// steps do nothing.
class PrintPage
{
public:
    explicit PrintPage(QString footerFamily);

    bool ready() const { return m_job != nullptr; }

    void takeDefaultPrinter();
    // Full page (coordinates from the paper's corner), colour, printed on one side.
    void adjustSettings();
    void drawPicture(const QImage &picture, const Margins &margins);
    void setFooterPosition(const Margins &margins);
    void setFooterFont();
    void printFooter(const QString &notice);
    void endDocument();

private:
    QString m_family;
    std::unique_ptr<PageJob> m_job;
};

} // namespace Drucker
