#pragma once

#include "print/printsupport.h"

#include <QtGlobal>

// Module Drucker: the printer's unprintable borders, measured once, at the first print.
namespace Drucker {

// Each margin is the border on that side in whole millimetres, plus 1.
Margins computeMargins(const PrinterMetrics &m);

// Measures the default printer into the four margins, in the order left, right, top, bottom.
// Stops silently at the first failure (no printer installed, no print support): what was
// computed keeps its value.
void GetPrinterMargins(qint16 &left, qint16 &right, qint16 &top, qint16 &bottom);

} // namespace Drucker
