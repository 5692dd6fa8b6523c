#pragma once

#include "print/printsupport.h"

#include <QStringList>

// Prints lines of text on the default printer with its current settings, one printer line each,
// starting a new page when a page is full.
namespace ProtocolPrinter {

using Outcome = Drucker::PrintOutcome;

// Without the print support the lines are not printed, and the outcome says it failed.
Outcome print(const QStringList &lines, const QString &jobName);

} // namespace ProtocolPrinter
