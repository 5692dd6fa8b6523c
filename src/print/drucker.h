#pragma once

#include <QtGlobal>
#include <memory>

class QPrinter;

// Module Drucker: the printer's unprintable borders, measured once when the drawing window loads.
namespace Drucker {

struct PrinterMetrics
{
    double pageWidthTwips = 0;
    double pageHeightTwips = 0;
    double printableWidthMm = 0;
    double printableHeightMm = 0;
    double offsetXPixels = 0; // physical offsets of the printable area, device pixels
    double offsetYPixels = 0;
};

struct Margins
{
    qint16 left = 0, right = 0, top = 0, bottom = 0;
};

// Each margin is the border on that side in whole millimetres, plus 1.
Margins computeMargins(const PrinterMetrics &m);

// The default printer, to print on at high resolution; none where no printer is installed, and
// none where Qt would print into a file instead (a bare QPrinter quietly becomes a PDF printer).
std::unique_ptr<QPrinter> defaultPrinter();

// Measures the default printer into the four margins, in the order left, right, top, bottom.
// Stops silently at the first failure (no printer installed): what was computed keeps its value.
void GetPrinterMargins(qint16 &left, qint16 &right, qint16 &top, qint16 &bottom);

} // namespace Drucker
