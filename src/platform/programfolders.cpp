#include "platform/programfolders.h"

#include "platform/outsidefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The files' folder from the program file's, as the install rules lay them out.
#ifndef MALVORA_FILES_FROM_PROGRAM
#define MALVORA_FILES_FROM_PROGRAM "../share/malvora"
#endif
#ifndef MALVORA_MODULES_FROM_PROGRAM
#define MALVORA_MODULES_FROM_PROGRAM "../lib/malvora"
#endif

namespace ProgramFolders {

namespace {

QString &chosenProgramFolder()
{
    static QString folder;
    return folder;
}

QString programFolder()
{
    const QString &chosen = chosenProgramFolder();
    // Reachable also where the folder's name is not UTF-8.
    return chosen.isEmpty() ? OutsideFile::programFolder() : chosen;
}

QString installedFilesFolder(const QString &programFolder)
{
    return QDir::cleanPath(programFolder + QLatin1Char('/') +
                           QLatin1String(MALVORA_FILES_FROM_PROGRAM));
}

} // namespace

bool isSharedLayout(const QString &programFolder)
{
    return QFileInfo(installedFilesFolder(programFolder)).isDir();
}

bool isShared()
{
    return isSharedLayout(programFolder());
}

QString filesFolder()
{
    const QString folder = programFolder();
    return isSharedLayout(folder) ? installedFilesFolder(folder) : folder;
}

QString moduleFolder()
{
    const QString folder = programFolder();
    return isSharedLayout(folder) ? QDir::cleanPath(folder + QLatin1Char('/') +
                                                    QLatin1String(MALVORA_MODULES_FROM_PROGRAM))
                                  : folder;
}

namespace {
// A folder of the user's from the base directory variable `variable`; a relative value is to be
// ignored, as the base directory rules say (Qt 6.4 takes it as it stands).
QString baseFolder(const char *variable, const QString &fallback)
{
    const QString base = qEnvironmentVariable(variable);
    return QDir::cleanPath((QDir::isAbsolutePath(base) ? base : QDir::homePath() + fallback) +
                           QStringLiteral("/malvora"));
}
} // namespace

QString userFolder()
{
    return baseFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString stateFolder()
{
    return baseFolder("XDG_STATE_HOME", QStringLiteral("/.local/state"));
}

QString writeFolder()
{
    return isShared() ? userFolder() : programFolder();
}

QString picturesFolder()
{
    return writeFolder() + QStringLiteral("/pics/");
}

bool makeUserFolder(const QString &folder)
{
    QStringList missing;
    for (QString dir = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(dir);
         dir = QFileInfo(dir).path()) {
        missing.prepend(dir);
        if (QDir(dir).isRoot())
            break;
    }
    for (const QString &dir : std::as_const(missing))
        if (!QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    return QFileInfo(folder).isDir();
}

void makeBeforeWriting(const QString &folder)
{
    if (isShared() && !folder.isEmpty())
        makeUserFolder(folder);
}

void setProgramFolder(const QString &folder)
{
    chosenProgramFolder() = folder;
}

} // namespace ProgramFolders
