#include "print/printpage.h"

#include "base/failure.h"
#include "base/maker.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace Drucker {

namespace {
constexpr double kMmPerInch = 25.4;
constexpr double kFooterPoints = 6;
const QLatin1String kSeparator("  |  ");
const QLatin1String kAppTitle(Maker::kProgramTitle);
} // namespace

PageLayout computePageLayout(const QRectF &printable, const Margins &margins, double footerHeightMm)
{
    PageLayout l;
    l.picture = QRectF(margins.left, margins.top, printable.width() - margins.right,
                       printable.height() - margins.bottom);
    const double lowest = printable.bottom() - footerHeightMm;
    if (l.picture.bottom() > lowest)
        l.picture.setBottom(std::max(l.picture.top(), lowest));
    l.footer = l.picture.bottomLeft();
    return l;
}

PrintPage::PrintPage(QString footerFamily) : m_family(std::move(footerFamily)) {}

PrintPage::~PrintPage()
{
    // A page left unfinished by a failure is not sent.
    if (m_painter && m_painter->isActive()) {
        m_printer->abort();
        m_painter->end();
    }
}

QFont PrintPage::footerFont(const QString &family)
{
    QFont font(family);
    font.setPointSizeF(kFooterPoints);
    font.setBold(false);
    return font;
}

QPointF PrintPage::toDevice(QPointF mm) const
{
    return mm * (m_printer->resolution() / kMmPerInch);
}

void PrintPage::takeDefaultPrinter()
{
    auto printer = defaultPrinter();
    if (!printer)
        throw Failure::printerError();
    printer->setDocName(kAppTitle);
    m_printable = printer->pageLayout().paintRect(QPageLayout::Millimeter);
    m_printer = std::move(printer);
}

void PrintPage::adjustSettings()
{
    if (!ready())
        return;
    m_printer->setFullPage(true);
    m_printer->setColorMode(QPrinter::Color);
    m_printer->setDuplex(QPrinter::DuplexNone);
}

void PrintPage::drawPicture(const QImage &picture, const Margins &margins)
{
    if (!ready())
        return;
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer.get()))
            throw Failure::printerError();
    }
    const QFontMetricsF metrics(footerFont(m_family), m_printer.get());
    const double footerMm = metrics.height() * kMmPerInch / m_printer->resolution();
    const PageLayout l = computePageLayout(m_printable, margins, footerMm);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->drawImage(QRectF(toDevice(l.picture.topLeft()), toDevice(l.picture.bottomRight())),
                         picture);
    m_position = l.footer;
}

void PrintPage::setFooterPosition(const Margins &margins)
{
    m_position.setX(margins.left);
}

void PrintPage::setFooterFont()
{
    if (m_painter && m_painter->isActive())
        m_painter->setFont(footerFont(m_family));
}

void PrintPage::printFooter(const QString &notice)
{
    if (!m_painter || !m_painter->isActive())
        return;
    m_painter->setPen(Qt::black);
    const QPointF at = toDevice(m_position);
    m_painter->drawText(QRectF(at, QSizeF(m_printer->width() * 4.0, m_printer->height())),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        kAppTitle + kSeparator + notice);
}

void PrintPage::endDocument()
{
    if (!m_painter || !m_painter->isActive())
        return;
    const bool sent = m_painter->end();
    if (!sent || m_printer->printerState() == QPrinter::Error)
        throw Failure::printerError();
}

} // namespace Drucker
