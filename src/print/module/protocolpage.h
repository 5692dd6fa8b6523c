#pragma once

#include "print/printsupport.h"

namespace Drucker {

// Prints lines of text on the default printer with its current settings, one printer line each,
// starting a new page when a page is full.
PrintOutcome printTextLines(const QStringList &lines, const QString &jobName);

} // namespace Drucker
