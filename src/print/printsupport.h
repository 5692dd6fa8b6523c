#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>

// What the program asks of a printer, in a module of its own (malvoraprint.so) that is loaded at
// the first print: Qt's print support and the CUPS libraries behind it are not mapped into a
// program that never prints. Nothing crosses between the program and the module but these
// classes and Qt's own value types; neither side throws across.
namespace Drucker {

// The units the printer's measurements are given in, on both sides of the module.
inline constexpr double kTwipsPerMm = 56.7;
inline constexpr double kDevicePixelsPerMm = 11.8125; // a 300-dpi device, used for every printer

// The default printer as the margins are measured from it.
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

enum class PrintOutcome { Printed, NoPrinter, Failed };

// One page of the drawing on the default printer, in the print command's steps. The calls that
// can fail say whether they worked.
class PageJob
{
public:
    virtual ~PageJob() = default;
    // Full page (coordinates from the paper's corner), colour, printed on one side.
    virtual void adjustSettings() = 0;
    // The picture as large as it fits within the margins, its proportions kept, on the page
    // turned the way that gives it the most room.
    virtual bool drawPicture(const QImage &picture, const Margins &margins) = 0;
    // The footer starts at the left margin (of the page as it is turned), below the picture.
    virtual void setFooterPosition(const Margins &margins) = 0;
    virtual void setFooterFont() = 0;
    virtual void printFooter(const QString &line) = 0;
    // Sends the page; false when it could not be sent or the print server did not take it (a
    // queue that rejects jobs). A job ended before this is dropped unsent.
    virtual bool endDocument() = 0;
};

class PrintSupport
{
public:
    virtual ~PrintSupport() = default;
    // The default printer's page and printable area; none where no printer is installed.
    virtual std::optional<PrinterMetrics> measureDefaultPrinter() = 0;
    // A page on the default printer named `docName`, its footer in `footerFamily`; none where
    // no printer is installed.
    virtual std::unique_ptr<PageJob> startPage(const QString &docName,
                                               const QString &footerFamily) = 0;
    // Lines of text in a fixed-pitch font, one printer line each, a new page when one is full.
    virtual PrintOutcome printLines(const QStringList &lines, const QString &jobName) = 0;
};

// The module's one entry point: its print support, or null when the module was built for
// another version of these classes.
constexpr int kPrintSupportVersion = 1;
using PrintSupportEntry = PrintSupport *(*)(int version);
inline constexpr char kPrintSupportSymbol[] = "malvora_print_support";

// The print support, loaded at the first call: the module beside the program (or in the
// installed layout's library folder, ProgramFolders::moduleFolder). Null when it is missing or
// cannot be loaded; the reason goes to the diagnostic output once. Where the print code is
// linked into the executable itself (the tests), that code is used and nothing is loaded.
// Its calls talk to the print server on a thread of their own and wait for it a few seconds at
// most (boundedSupport): call it from the user-interface thread.
PrintSupport *printSupport();

// Loads the module `file`; null when it cannot be loaded or is not the print module of this
// version, with the reason in `why`.
PrintSupport *loadPrintModule(const QString &file, QString *why = nullptr);

// Tests: printSupport() loads `file` as the program loads its module, even where the print code
// is linked in; the empty text returns to the usual choice.
void setPrintModuleFile(const QString &file);

} // namespace Drucker
