#include "print/module/protocolpage.h"

#include "print/module/qtprinter.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

namespace Drucker {

namespace {
// In a fixed-pitch font a tab stands for the blanks up to the next column of eight.
QString expandTabs(const QString &line)
{
    QString out;
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}
} // namespace

PrintOutcome printTextLines(const QStringList &lines, const QString &jobName)
{
    const std::unique_ptr<QPrinter> taken = defaultPrinter();
    if (!taken)
        return PrintOutcome::NoPrinter;
    QPrinter &printer = *taken;
    printer.setDocName(jobName);
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;

    // A fixed-pitch font keeps the columns of the protocol; 20 blanks and 73 characters of
    // words fit the width of a page at this size.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), &printer);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);

    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const qreal step = metrics.lineSpacing();
    qreal y = 0;
    for (const QString &line : lines) {
        if (y > 0 && y + step > page.height()) {
            if (!printer.newPage())
                return PrintOutcome::Failed;
            y = 0;
        }
        painter.drawText(QRectF(0, y, page.width(), step), expandTabs(line), option);
        y += step;
    }
    return painter.end() && serverTookTheJob() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace Drucker
