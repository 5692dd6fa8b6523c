#include "platform/programfolders.h"

#include "platform/outsidefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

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
    return QDir::cleanPath(baseFolder("XDG_DATA_HOME", ".local/share") +
                           QStringLiteral("/malvora"));
}

QString homeFolder()
{
#ifdef Q_OS_UNIX
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home);
    // Without HOME Qt takes "/" as the home, where nothing can be kept: the account's own home
    // is the one the user logs in to.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return QDir::cleanPath(OutsideFile::decodeName(QByteArray(found->pw_dir)));
#endif
    return QDir::homePath();
}

QString baseFolder(const char *variable, const char *underHome)
{
    // A relative path in one of these variables is to be ignored, as the base directory rules
    // say (Qt 6.4 takes it as it stands).
    const QString set = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    return homeFolder() + QLatin1Char('/') + QLatin1String(underHome);
}

QString configFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return baseFolder("XDG_CONFIG_HOME", ".config");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
}

int makeFolders(const QString &folder)
{
    QStringList missing;
    for (QString dir = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(dir);
         dir = QFileInfo(dir).path()) {
        missing.prepend(dir);
        if (QDir(dir).isRoot())
            break;
    }
    for (const QString &dir : std::as_const(missing)) {
#ifdef Q_OS_UNIX
        if (::mkdir(OutsideFile::encodeName(dir).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return errno;
#else
        if (!QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return EACCES;
#endif
    }
    return QFileInfo(folder).isDir() ? 0 : ENOTDIR;
}

void keepPrivate(const QString &folder)
{
#ifdef Q_OS_UNIX
    struct stat info
    {
    };
    const QByteArray path = OutsideFile::encodeName(QDir::cleanPath(folder));
    if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ::chmod(path.constData(), info.st_mode & S_IRWXU);
#else
    Q_UNUSED(folder);
#endif
}

QString stateFolder()
{
    return QDir::cleanPath(baseFolder("XDG_STATE_HOME", ".local/state") +
                           QStringLiteral("/malvora"));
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
    return makeFolders(folder) == 0;
}

void makeBeforeWriting(const QString &folder)
{
    if (isShared() && !folder.isEmpty())
        makeFolders(folder);
}

void setProgramFolder(const QString &folder)
{
    chosenProgramFolder() = folder;
}

} // namespace ProgramFolders
