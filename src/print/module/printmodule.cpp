// The print module's entry point: the print support over Qt's printers.
#include "print/module/pagejob.h"
#include "print/module/protocolpage.h"
#include "print/module/qtprinter.h"

#include <QPrinter>

namespace Drucker {

namespace {

class QtPrintSupport final : public PrintSupport
{
public:
    std::optional<PrinterMetrics> measureDefaultPrinter() override
    {
        // The qualified name reaches the free function; without it the method would call itself.
        return Drucker::measureDefaultPrinter();
    }

    std::unique_ptr<PageJob> startPage(const QString &docName, const QString &footerFamily) override
    {
        std::unique_ptr<QPrinter> printer = defaultPrinter();
        // No printer is reported as null, which PrintPage turns into its printer error.
        if (!printer)
            return nullptr;
        printer->setDocName(docName);
        return std::make_unique<QtPageJob>(std::move(printer), footerFamily);
    }

    PrintOutcome printLines(const QStringList &lines, const QString &jobName) override
    {
        return printTextLines(lines, jobName);
    }
};

} // namespace

} // namespace Drucker

// C linkage and default visibility keep the name findable as kPrintSupportSymbol in the loaded
// module.
extern "C" __attribute__((visibility("default"))) Drucker::PrintSupport *
malvora_print_support(int version)
{
    // Built at the first call and owned here: callers must not delete it.
    static Drucker::QtPrintSupport support;
    return version == Drucker::kPrintSupportVersion ? &support : nullptr;
}
