/*
 * Turns a printer's measurements into whole-millimetre margins and caches them. GetPrinterMargins
 * fetches the support, measures and computes in steps, and writes its four results only in the
 * last, so a failure before that leaves them untouched.
 */
#include "print/drucker.h"

#include "base/failure.h"
#include "base/procedure.h"
#include "base/vbtypes.h"

#include <cmath>

namespace Drucker {

Margins computeMargins(const PrinterMetrics &m)
{
    const double H = m.pageHeightTwips / kTwipsPerMm;
    const double W = m.pageWidthTwips / kTwipsPerMm;
    Margins r;
    r.left = qint16(roundHalfEven(m.offsetXPixels / kDevicePixelsPerMm));
    // Needs the left border before its 1 is added, so the order matters. With a 210 mm page, 200.4
    // mm printable and a left border of 4, right is floor(5.6) + 1 = 6, and left then becomes 5.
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
    PrintSupport *support = nullptr;
    PrinterMetrics m;
    proc.step(10, [&] {
        support = printSupport();
        if (!support)
            throw Failure::invalidCall();
    });
    proc.step(20, [&] {
        const std::optional<PrinterMetrics> measured = support->measureDefaultPrinter();
        if (!measured)
            throw Failure::invalidCall();
        m = *measured;
    });
    proc.step(30, [&] {
        const Margins r = computeMargins(m);
        left = r.left;
        right = r.right;
        top = r.top;
        bottom = r.bottom;
    });
}

Margins PrinterMargins::measured()
{
    if (m_margins.bottom == 0)
        m_measure(m_margins.left, m_margins.right, m_margins.top, m_margins.bottom);
    return m_margins;
}

} // namespace Drucker
