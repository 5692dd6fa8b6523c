#include "print/module/qtprinter.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <dlfcn.h>

namespace Drucker {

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

std::optional<PrinterMetrics> measureDefaultPrinter()
{
    const std::unique_ptr<QPrinter> printer = defaultPrinter();
    if (!printer)
        return std::nullopt;
    printer->setPageOrientation(QPageLayout::Portrait);
    const QRectF paper = printer->paperRect(QPrinter::Millimeter);
    const QRectF page = printer->pageRect(QPrinter::Millimeter);
    const QRectF paperPx = printer->paperRect(QPrinter::DevicePixel);
    const QRectF pagePx = printer->pageRect(QPrinter::DevicePixel);
    PrinterMetrics m;
    m.pageWidthTwips = paper.width() * kTwipsPerMm;
    m.pageHeightTwips = paper.height() * kTwipsPerMm;
    m.printableWidthMm = page.width();
    m.printableHeightMm = page.height();
    // Offsets are in the printer's own pixels; the fixed 300-dpi factor of the margins applies
    // to every printer, so express them at 300 dpi.
    const double perMm = paperPx.width() / std::max(1.0, paper.width());
    m.offsetXPixels = (pagePx.left() - paperPx.left()) / perMm * kDevicePixelsPerMm;
    m.offsetYPixels = (pagePx.top() - paperPx.top()) / perMm * kDevicePixelsPerMm;
    return m;
}

bool serverTookTheJob()
{
    // The CUPS library keeps the status of each thread's last request; a status from
    // client-error-bad-request (0x0400) on is an error. The library is already loaded by Qt's
    // printer support wherever it prints through CUPS; it is only looked up, never loaded.
    constexpr int kFirstError = 0x0400;
    void *cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return true;
    using LastError = int (*)();
    const auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    const bool taken = !lastError || lastError() < kFirstError;
    dlclose(cups);
    return taken;
}

} // namespace Drucker
