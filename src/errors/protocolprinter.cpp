/*
 * Passes the lines to the print support; a null support becomes Failed, not NoPrinter.
 */
#include "errors/protocolprinter.h"

namespace ProtocolPrinter {

Outcome print(const QStringList &lines, const QString &jobName)
{
    Drucker::PrintSupport *support = Drucker::printSupport();
    return support ? support->printLines(lines, jobName) : Outcome::Failed;
}

} // namespace ProtocolPrinter
