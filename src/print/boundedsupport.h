#pragma once

#include "print/printsupport.h"

namespace Drucker {

// The print support as the program uses it: every call of `module`'s, and of the pages it
// starts, runs on the print thread (PrintThread), and a call that the print server does not
// answer in time fails as where no printer answers: no metrics, no page, a page that is not
// drawn or sent, a printout that failed. A page whose call was given up takes no more calls.
PrintSupport *boundedSupport(PrintSupport *module);

} // namespace Drucker
