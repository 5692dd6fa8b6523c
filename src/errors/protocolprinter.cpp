#include "errors/protocolprinter.h"

#include "print/drucker.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

namespace ProtocolPrinter {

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

Outcome print(const QStringList &lines, const QString &jobName)
{
    const std::unique_ptr<QPrinter> taken = Drucker::defaultPrinter();
    if (!taken)
        return Outcome::NoPrinter;
    QPrinter &printer = *taken;
    printer.setDocName(jobName);
    QPainter painter;
    if (!painter.begin(&printer))
        return Outcome::Failed;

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
                return Outcome::Failed;
            y = 0;
        }
        painter.drawText(QRectF(0, y, page.width(), step), expandTabs(line), option);
        y += step;
    }
    return painter.end() ? Outcome::Printed : Outcome::Failed;
}

} // namespace ProtocolPrinter
