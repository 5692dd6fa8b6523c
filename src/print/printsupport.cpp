#include "print/printsupport.h"

#include "platform/programfolders.h"

#include <QFileInfo>
#include <QLibrary>
#include <QList>

// Defined by the print code itself: in the module, and in executables that link that code
// (the tests). The program proper leaves it undefined and loads the module instead.
extern "C" Drucker::PrintSupport *malvora_print_support(int version) __attribute__((weak));

namespace Drucker {

namespace {

struct ModuleState
{
    QString chosenFile; // set by tests
    QString loadedFile; // the module loaded so far; a module is never unloaded
    PrintSupport *loaded = nullptr;
    QString toldFile; // the file whose failure to load was said last
};

ModuleState &state()
{
    static ModuleState s;
    return s;
}

// Every module loaded, kept to the very end of the process (the list is never destroyed): the
// print support it gave stays in use.
QList<QLibrary *> &loadedLibraries()
{
    static auto *libraries = new QList<QLibrary *>;
    return *libraries;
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
    loadedLibraries().append(library);
    return support;
}

PrintSupport *printSupport()
{
    ModuleState &s = state();
    if (s.chosenFile.isEmpty() && malvora_print_support)
        return malvora_print_support(kPrintSupportVersion);
    const QString file = s.chosenFile.isEmpty()
                             ? ProgramFolders::moduleFolder() + QStringLiteral("/malvoraprint.so")
                             : s.chosenFile;
    if (s.loaded && s.loadedFile == file)
        return s.loaded;
    QString why;
    PrintSupport *support = loadPrintModule(file, &why);
    if (!support) {
        // Said once: every later print fails the same way without saying it again.
        if (s.toldFile != file)
            qWarning("Printing is not available: %s", qPrintable(why));
        s.toldFile = file;
        return nullptr;
    }
    s.loaded = support;
    s.loadedFile = file;
    return support;
}

void setPrintModuleFile(const QString &file)
{
    state().chosenFile = file;
}

} // namespace Drucker
