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

QString userFolder()
{
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say (Qt 6.4 takes
    // it as it stands).
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = QDir::isAbsolutePath(dataHome)
                             ? dataHome
                             : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/malvora"));
}

QString writeFolder()
{
    return isShared() ? userFolder() : programFolder();
}

QString picturesFolder()
{
    return writeFolder() + QStringLiteral("/pics/");
}

void makeBeforeWriting(const QString &folder)
{
    if (!isShared() || folder.isEmpty())
        return;
    QStringList missing;
    for (QString dir = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(dir);
         dir = QFileInfo(dir).path()) {
        missing.prepend(dir);
        if (QDir(dir).isRoot())
            break;
    }
    for (const QString &dir : std::as_const(missing))
        if (!QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return;
}

void setProgramFolder(const QString &folder)
{
    chosenProgramFolder() = folder;
}

} // namespace ProgramFolders
