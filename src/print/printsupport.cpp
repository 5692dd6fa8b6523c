#include "print/printsupport.h"

#include "platform/programfolders.h"

#include <QFileInfo>
#include <QLibrary>

// Defined by the print code itself: in the module, and in executables that link that code
// (the tests). The program proper leaves it undefined and loads the module instead.
extern "C" Drucker::PrintSupport *malvora_print_support(int version) __attribute__((weak));

namespace Drucker {

namespace {

QString &chosenModuleFile()
{
    static QString file;
    return file;
}

// The module loaded so far, by file name; a module is never unloaded.
PrintSupport *&loadedSupport()
{
    static PrintSupport *support = nullptr;
    return support;
}

QString &loadedFile()
{
    static QString file;
    return file;
}

} // namespace

PrintSupport *loadPrintModule(const QString &file, QString *why)
{
    const auto say = [why](const QString &text) {
        if (why)
            *why = text;
        return nullptr;
    };
    if (!QFileInfo(file).isFile())
        return say(QStringLiteral("%1 is missing").arg(file));
    // Every symbol is bound at once, so that a module built against other libraries fails
    // here rather than at a call while printing.
    auto *library = new QLibrary(file);
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
        const QString error = library->errorString();
        delete library;
        return say(error);
    }
    const auto entry = reinterpret_cast<PrintSupportEntry>(library->resolve(kPrintSupportSymbol));
    PrintSupport *support = entry ? entry(kPrintSupportVersion) : nullptr;
    if (!support) {
        library->unload();
        delete library;
        return say(QStringLiteral("%1 is not the print module of this program").arg(file));
    }
    return support;
}

PrintSupport *printSupport()
{
    const QString &chosen = chosenModuleFile();
    if (chosen.isEmpty() && malvora_print_support)
        return malvora_print_support(kPrintSupportVersion);
    const QString file = chosen.isEmpty() ? ProgramFolders::moduleFolder() +
                                                QStringLiteral("/malvoraprint.so")
                                          : chosen;
    if (loadedSupport() && loadedFile() == file)
        return loadedSupport();
    QString why;
    PrintSupport *support = loadPrintModule(file, &why);
    if (!support) {
        // Said once per file: every later print fails the same way without saying it again.
        static QString told;
        if (told != file)
            qWarning("Printing is not available: %s", qPrintable(why));
        told = file;
        return nullptr;
    }
    loadedSupport() = support;
    loadedFile() = file;
    return support;
}

void setPrintModuleFile(const QString &file)
{
    chosenModuleFile() = file;
}

} // namespace Drucker
