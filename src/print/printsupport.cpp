#include "print/printsupport.h"

#include "platform/modules.h"
#include "print/boundedsupport.h"

// Defined by the print code itself: in the module, and in executables that link that code
// (the tests). The program proper leaves it undefined and loads the module instead.
extern "C" Drucker::PrintSupport *malvora_print_support(int version) __attribute__((weak));

namespace Drucker {

namespace {

Modules::Module<PrintSupport> &printModule()
{
    static Modules::Module<PrintSupport> module({"malvoraprint", kPrintSupportSymbol,
                                                 kPrintSupportVersion, "print module",
                                                 "Printing is not available"},
                                                malvora_print_support);
    return module;
}

} // namespace

PrintSupport *loadPrintModule(const QString &file, QString *why)
{
    return printModule().load(file, why);
}

PrintSupport *printSupport()
{
    return boundedSupport(printModule().get());
}

void setPrintModuleFile(const QString &file)
{
    printModule().setFile(file);
}

} // namespace Drucker
