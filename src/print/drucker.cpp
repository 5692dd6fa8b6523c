#include "print/drucker.h"

#include "base/failure.h"
#include "base/procedure.h"
#include "base/vbtypes.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <memory>

namespace Drucker {

namespace {
constexpr double kTwipsPerMm = 56.7;
constexpr double kDevicePixelsPerMm = 11.8125; // a 300-dpi device, used for every printer
} // namespace

std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (printer->outputFormat() != QPrinter::NativeFormat || !printer->outputFileName().isEmpty())
        return nullptr;
    return printer;
}

Margins computeMargins(const PrinterMetrics &m)
{
    const double H = m.pageHeightTwips / kTwipsPerMm;
    const double W = m.pageWidthTwips / kTwipsPerMm;
    Margins r;
    r.left = qint16(roundHalfEven(m.offsetXPixels / kDevicePixelsPerMm));
    r.right = qint16(std::floor(W - m.printableWidthMm - r.left) + 1);
    r.left = qint16(r.left + 1);
    r.top = qint16(roundHalfEven(m.offsetYPixels / kDevicePixelsPerMm));
    r.bottom = qint16(std::floor(H - m.printableHeightMm - r.top) + 1);
    r.top = qint16(r.top + 1);
    return r;
}

void GetPrinterMargins(qint16 &left, qint16 &right, qint16 &top, qint16 &bottom)
{
    Procedure proc("Drucker", "GetPrinterMargins", Procedure::Mode::StopSilently);
    std::unique_ptr<QPrinter> printer;
    PrinterMetrics m;
    proc.step(10, [&] {
        printer = defaultPrinter();
        if (!printer)
            throw Failure::invalidCall();
    });
    proc.step(20, [&] {
        const QRectF paper = printer->paperRect(QPrinter::Millimeter);
        const QRectF page = printer->pageRect(QPrinter::Millimeter);
        const QRectF paperPx = printer->paperRect(QPrinter::DevicePixel);
        const QRectF pagePx = printer->pageRect(QPrinter::DevicePixel);
        m.pageWidthTwips = paper.width() * kTwipsPerMm;
        m.pageHeightTwips = paper.height() * kTwipsPerMm;
        m.printableWidthMm = page.width();
        m.printableHeightMm = page.height();
        // Offsets are in the printer's own pixels; the fixed 300-dpi factor below applies to
        // every printer, so express them at 300 dpi.
        const double perMm = paperPx.width() / std::max(1.0, paper.width());
        m.offsetXPixels = (pagePx.left() - paperPx.left()) / perMm * kDevicePixelsPerMm;
        m.offsetYPixels = (pagePx.top() - paperPx.top()) / perMm * kDevicePixelsPerMm;
    });
    proc.step(30, [&] {
        const Margins r = computeMargins(m);
        left = r.left;
        right = r.right;
        top = r.top;
        bottom = r.bottom;
    });
}

} // namespace Drucker
