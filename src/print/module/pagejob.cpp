#include "print/module/pagejob.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace Drucker {

namespace {
constexpr double kMmPerInch = 25.4;
constexpr double kFooterPoints = 6;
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

QtPageJob::QtPageJob(std::unique_ptr<QPrinter> printer, QString footerFamily)
    : m_family(std::move(footerFamily)), m_printer(std::move(printer))
{
    m_printable = m_printer->pageLayout().paintRect(QPageLayout::Millimeter);
}

QtPageJob::~QtPageJob()
{
    // A page left unfinished by a failure is not sent.
    if (m_painter && m_painter->isActive()) {
        m_printer->abort();
        m_painter->end();
    }
}

QFont QtPageJob::footerFont(const QString &family)
{
    QFont font(family);
    font.setPointSizeF(kFooterPoints);
    font.setBold(false);
    return font;
}

QPointF QtPageJob::toDevice(QPointF mm) const
{
    return mm * (m_printer->resolution() / kMmPerInch);
}

void QtPageJob::adjustSettings()
{
    m_printer->setFullPage(true);
    m_printer->setColorMode(QPrinter::Color);
    m_printer->setDuplex(QPrinter::DuplexNone);
}

bool QtPageJob::drawPicture(const QImage &picture, const Margins &margins)
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer.get()))
            return false;
    }
    const QFontMetricsF metrics(footerFont(m_family), m_printer.get());
    const double footerMm = metrics.height() * kMmPerInch / m_printer->resolution();
    const PageLayout l = computePageLayout(m_printable, margins, footerMm);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->drawImage(QRectF(toDevice(l.picture.topLeft()), toDevice(l.picture.bottomRight())),
                         picture);
    m_position = l.footer;
    return true;
}

void QtPageJob::setFooterPosition(const Margins &margins)
{
    m_position.setX(margins.left);
}

void QtPageJob::setFooterFont()
{
    if (m_painter && m_painter->isActive())
        m_painter->setFont(footerFont(m_family));
}

void QtPageJob::printFooter(const QString &line)
{
    if (!m_painter || !m_painter->isActive())
        return;
    m_painter->setPen(Qt::black);
    const QPointF at = toDevice(m_position);
    m_painter->drawText(QRectF(at, QSizeF(m_printer->width() * 4.0, m_printer->height())),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
}

bool QtPageJob::endDocument()
{
    if (!m_painter || !m_painter->isActive())
        return true;
    const bool sent = m_painter->end();
    return sent && m_printer->printerState() != QPrinter::Error;
}

} // namespace Drucker
