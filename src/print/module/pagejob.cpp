/*
 * Draws one picture and its footer on a printer page through a single QPainter. The first
 * drawPicture computes the layout, turns the page and begins painting; the footer calls build on
 * that layout and painter, so they come after it. endDocument finishes the page, and destroying
 * the job before that aborts it.
 */
#include "print/module/pagejob.h"

#include "print/module/qtprinter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace Drucker {

namespace {
constexpr double kMmPerInch = 25.4;
constexpr double kFooterPoints = 6;
} // namespace

QtPageJob::QtPageJob(std::unique_ptr<QPrinter> printer, QString footerFamily)
    : m_family(std::move(footerFamily)), m_printer(std::move(printer))
{
    // The paper is measured upright, so that the layout starts from the same orientation whatever
    // the printer's default is.
    m_printer->setPageOrientation(QPageLayout::Portrait);
    const QPageLayout layout = m_printer->pageLayout();
    m_paper = {layout.fullRect(QPageLayout::Millimeter).size(),
               layout.paintRect(QPageLayout::Millimeter)};
}

QtPageJob::~QtPageJob()
{
    // A page left unfinished by a failure is not sent.
    if (m_painter && m_painter->isActive()) {
        // Aborted before the painter ends, since ending it normally completes the print job.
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
    // At 600 dots per inch, 25.4 mm become 600 device pixels.
    return mm * (m_printer->resolution() / kMmPerInch);
}

void QtPageJob::adjustSettings()
{
    // Puts the painter's origin at the corner of the paper instead of the printable area.
    m_printer->setFullPage(true);
    m_printer->setColorMode(QPrinter::Color);
    m_printer->setDuplex(QPrinter::DuplexNone);
}

bool QtPageJob::drawPicture(const QImage &picture, const Margins &margins)
{
    if (!m_painter) {
        // The page is turned before it is begun; the turn depends on the drawing's shape.
        const QFontMetricsF metrics(footerFont(m_family), m_printer.get());
        // From device pixels to millimetres: a height of 50 at 600 dots per inch is about 2.1 mm.
        const double footerMm = metrics.height() * kMmPerInch / m_printer->resolution();
        m_layout = computePageLayout(m_paper, margins, footerMm, picture.deviceIndependentSize());
        m_printer->setPageOrientation(m_layout.landscape ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
        m_painter = std::make_unique<QPainter>();
        m_painter->begin(m_printer.get());
    }
    // A painter that could not begin is kept, so later calls fail here too instead of trying
    // again.
    if (!m_painter->isActive())
        return false;
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->drawImage(
        QRectF(toDevice(m_layout.picture.topLeft()), toDevice(m_layout.picture.bottomRight())),
        picture);
    m_position = m_layout.footer;
    return true;
}

void QtPageJob::setFooterPosition(const Margins &margins)
{
    // Only the horizontal place changes; the height stays as drawPicture set it.
    m_position.setX(marginBox(m_paper, margins, m_layout.landscape).left());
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
    // The box is four page widths wide, so a long line is not cut at its edge.
    m_painter->drawText(QRectF(at, QSizeF(m_printer->width() * 4.0, m_printer->height())),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
}

bool QtPageJob::endDocument()
{
    if (!m_painter || !m_painter->isActive())
        return true;
    const bool sent = m_painter->end();
    // The server is asked only after the painter has ended well and the printer reports no error.
    return sent && m_printer->printerState() != QPrinter::Error && serverTookTheJob();
}

} // namespace Drucker
