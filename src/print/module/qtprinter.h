#pragma once

#include "print/printsupport.h"

#include <memory>
#include <optional>

class QPrinter;

// The print module's side of the printer: Qt's print support.
namespace Drucker {

// The default printer, to print on at high resolution; none where no printer is installed, and
// none where Qt would print into a file instead (a bare QPrinter quietly becomes a PDF printer).
std::unique_ptr<QPrinter> defaultPrinter();

// The page and printable area of the default printer, upright, as the margins are computed
// from them.
std::optional<PrinterMetrics> measureDefaultPrinter();

// Whether the print server took the job that this thread sent last. Qt passes over its answer:
// a queue that rejects jobs answers "server-error-not-accepting-jobs" and prints nothing, and
// Qt reports the print as done. True where printing goes through no print server of CUPS.
bool serverTookTheJob();

} // namespace Drucker
