#pragma once

#include <QStringList>

// Prints lines of text on the default printer with its current settings, one printer line each,
// starting a new page when a page is full.
namespace ProtocolPrinter {

enum class Outcome { Printed, NoPrinter, Failed };

Outcome print(const QStringList &lines, const QString &jobName);

} // namespace ProtocolPrinter
