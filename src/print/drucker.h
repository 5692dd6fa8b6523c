#pragma once

#include "print/printsupport.h"

#include <QtGlobal>
#include <functional>

// Module Drucker: the printer's unprintable borders, measured once, at the first print.
namespace Drucker {

// Each margin is the border on that side in whole millimetres, plus 1.
Margins computeMargins(const PrinterMetrics &m);

// Measures the default printer into the four margins, in the order left, right, top, bottom.
// Stops silently at the first failure (no printer installed, no print support): what was
// computed keeps its value.
void GetPrinterMargins(qint16 &left, qint16 &right, qint16 &top, qint16 &bottom);

// The four margins of the default printer, measured at the first print and kept from then on.
// A measurement that did not come to its end (no printer, a print server that did not answer in
// time) is made again at the next print: the bottom margin is measured last, and is at least 1
// once it is.
class PrinterMargins
{
public:
    using Measure = std::function<void(qint16 &, qint16 &, qint16 &, qint16 &)>;
    explicit PrinterMargins(Measure measure = GetPrinterMargins) : m_measure(std::move(measure)) {}

    // Measures unless a whole set is known, and returns what is known.
    Margins measured();
    // What is known, without asking the printer: all 0 before the first measurement.
    Margins known() const { return m_margins; }

private:
    Measure m_measure;
    Margins m_margins;
};

} // namespace Drucker
