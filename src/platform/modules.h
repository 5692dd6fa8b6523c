#pragma once

#include <QString>
#include <QtGlobal>

// The program's modules: shared objects of its own that carry what needs large libraries an idle
// program has no use for (Qt's print support, Qt Multimedia and the sound decoder), loaded at
// their first use from ProgramFolders::moduleFolder(). A module has one entry point, an
// `extern "C"` function that gives the module's interface for one version of it, or null for
// any other version. A module once loaded stays loaded to the end of the process. Nothing
// crosses between the program and a module but the interface's classes and Qt's value types.
namespace Modules {

// What the program knows of one of its modules.
struct Kind
{
    const char *baseName; // the file in the module folder without the platform's prefix and suffix
    const char *entrySymbol;
    int version;             // of the interface, as the entry is asked for it
    const char *name;        // as the reasons name it: "print module"
    const char *unavailable; // the start of the one warning where it cannot be had
};

// The file of `kind`'s module in the module folder, named as the platform names modules
// ("malvoraprint.so" on Linux).
QString fileName(const Kind &kind);

// Loading one module, its interface handled as an untyped pointer: see Module.
class Loader
{
public:
    // Calls the entry `entry` of a loaded module for `version`.
    using Call = void *(*)(QFunctionPointer entry, int version);

    Loader(const Kind &kind, Call call) : m_kind(kind), m_call(call) {}

    // The interface of the module in `file`; null when it cannot be loaded or is not this
    // module of this version, with the reason in `why`.
    void *load(const QString &file, QString *why) const;
    // The interface of the module in the chosen file, or else in the module folder, loaded at
    // the first call; null when it cannot be had, the reason said once.
    void *get();

    void setFile(const QString &file) { m_chosenFile = file; }
    bool fileChosen() const { return !m_chosenFile.isEmpty(); }
    const Kind &kind() const { return m_kind; }

private:
    Kind m_kind;
    Call m_call;
    QString m_chosenFile;        // set by tests
    QString m_loadedFile;        // the module loaded so far
    bool m_loadedChosen = false; // whether that was the chosen file or the module folder's
    void *m_loaded = nullptr;
    QString m_toldFile; // the file whose failure to load was said last
};

// One module of the program giving `Interface`.
template <class Interface> class Module
{
public:
    using Entry = Interface *(*)(int version);

    // `linkedIn`: the entry where the module's code is linked into the executable itself (the
    // tests, the benchmarks: a weak symbol, null in the program), used in place of loading.
    Module(const Kind &kind, Entry linkedIn) : m_loader(kind, &call), m_linkedIn(linkedIn) {}

    // The interface, loaded at the first call (or the linked-in code's, unless a file was chosen);
    // null when the module is missing or cannot be loaded, the reason said once on the
    // diagnostic output.
    Interface *get()
    {
        if (m_linkedIn && !m_loader.fileChosen())
            return m_linkedIn(m_loader.kind().version);
        return static_cast<Interface *>(m_loader.get());
    }

    Interface *load(const QString &file, QString *why) const
    {
        return static_cast<Interface *>(m_loader.load(file, why));
    }

    // Tests: get() loads `file` as the program loads its module, even where the code is linked
    // in; the empty text returns to the usual choice.
    void setFile(const QString &file) { m_loader.setFile(file); }

private:
    static void *call(QFunctionPointer entry, int version)
    {
        return reinterpret_cast<Entry>(entry)(version);
    }

    Loader m_loader;
    Entry m_linkedIn;
};

} // namespace Modules
