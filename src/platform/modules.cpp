#include "platform/modules.h"

#include "platform/programfolders.h"

#include <QFileInfo>
#include <QLibrary>
#include <QList>

namespace Modules {

namespace {

// Every module loaded, kept to the very end of the process (the list is never destroyed): what
// it gave stays in use.
QList<QLibrary *> &loadedLibraries()
{
    static auto *libraries = new QList<QLibrary *>;
    return *libraries;
}

} // namespace

QString fileName(const Kind &kind)
{
    // The build passes the prefix and suffix it gives the module files.
    return QString::fromLatin1(MALVORA_MODULE_PREFIX) + QLatin1String(kind.baseName) +
           QLatin1String(MALVORA_MODULE_SUFFIX);
}

void *Loader::load(const QString &file, QString *why) const
{
    const auto say = [why](const QString &text) -> void * {
        if (why)
            *why = text;
        return nullptr;
    };
    if (!QFileInfo(file).isFile())
        return say(QStringLiteral("%1 is missing").arg(file));
    // Every symbol is bound at once, so that a module built against other libraries fails here
    // rather than at a call in the middle of its work.
    auto *library = new QLibrary(file);
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
        const QString error = library->errorString();
        delete library;
        return say(error);
    }
    const QFunctionPointer entry = library->resolve(m_kind.entrySymbol);
    void *loaded = entry ? m_call(entry, m_kind.version) : nullptr;
    if (!loaded) {
        library->unload();
        delete library;
        return say(QStringLiteral("%1 is not the %2 of this program")
                       .arg(file, QString::fromLatin1(m_kind.name)));
    }
    loadedLibraries().append(library);
    return loaded;
}

void *Loader::get()
{
    // A module once loaded is kept: the module folder, which is looked up on the disk, is not
    // looked up again at every sound.
    if (m_loaded && m_loadedChosen == fileChosen() &&
        (!m_loadedChosen || m_loadedFile == m_chosenFile))
        return m_loaded;
    const QString file = fileChosen()
                             ? m_chosenFile
                             : ProgramFolders::moduleFolder() + QLatin1Char('/') + fileName(m_kind);
    QString why;
    void *loaded = load(file, &why);
    if (!loaded) {
        // Said once: every later use fails the same way without saying it again.
        if (m_toldFile != file)
            qWarning("%s: %s", m_kind.unavailable, qPrintable(why));
        m_toldFile = file;
        return nullptr;
    }
    m_loaded = loaded;
    m_loadedFile = file;
    m_loadedChosen = fileChosen();
    return loaded;
}

} // namespace Modules
