/*
 * Derives the program's folders from two things: where the program file lies and what the
 * environment says. Most answers start from programFolder(), and whether the shared files folder
 * exists beside it decides between paths next to the program and paths under the user's home. Two
 * static strings, one for a chosen program folder and one for a chosen pictures folder, override
 * the usual places while they are not empty. Nothing else is remembered here, so a change to
 * either shows at the next call. The remaining functions create folders, check their owner and
 * mode, and expand a pattern into a pictures path.
 */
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

// Returned by reference, so the setter assigns through the same call that readers use. Empty means
// that no folder was chosen.
QString &chosenProgramFolder()
{
    static QString folder;
    return folder;
}

QString &chosenPicturesFolder()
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
    // cleanPath resolves the ".." in the text alone: "/usr/bin" with "../share/malvora" gives
    // "/usr/share/malvora".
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
    // sysconf gives -1 where the system states no limit, hence the fixed size in its place.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    // A result of 0 with `found` still null means that the account has no entry, so both are
    // tested. The strings of `entry` lie in `buffer` and are copied before it goes.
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
    // An unset variable reads as an empty text, which is not absolute, and so takes the home
    // branch too.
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
    // Climbs from the folder to its nearest existing ancestor. Prepending puts parents first: for
    // /home/a/x/y where only /home/a exists, the list is /home/a/x, /home/a/x/y, the order mkdir
    // needs.
    for (QString dir = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(dir);
         dir = QFileInfo(dir).path()) {
        missing.prepend(dir);
        // The root is its own parent, so without this stop the climb would not end where even the
        // root does not exist.
        if (QDir(dir).isRoot())
            break;
    }
    for (const QString &dir : std::as_const(missing)) {
#ifdef Q_OS_UNIX
        // EEXIST is no failure, as another process may have made the folder since the climb.
        // Whether it really is a folder is settled by the last line.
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
    // picturesFolder() ends in '/', and with that slash lstat would follow a link; cleanPath takes
    // it off.
    const QByteArray path = OutsideFile::encodeName(QDir::cleanPath(folder));
    // Only a real folder of this user with some right for group or others is changed. The owner's
    // bits stay as they are: 0755 becomes 0700, and 0550 becomes 0500.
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
    const QString &chosen = chosenPicturesFolder();
    return chosen.isEmpty() ? writeFolder() + QStringLiteral("/pics/") : chosen + QLatin1Char('/');
}

bool makeUserFolder(const QString &folder)
{
    return makeFolders(folder) == 0;
}

void makeBeforeWriting(const QString &folder)
{
    // The chosen folder is stored without a closing slash, so `folder` is cleaned before the two
    // are compared.
    const bool chosen =
        !chosenPicturesFolder().isEmpty() && QDir::cleanPath(folder) == chosenPicturesFolder();
    if ((isShared() || chosen) && !folder.isEmpty())
        makeFolders(folder);
}

void setProgramFolder(const QString &folder)
{
    chosenProgramFolder() = folder;
}

QString systemSettingsFile()
{
    const QString folder = programFolder();
    if (!isSharedLayout(folder))
        return folder + QStringLiteral("/malvora.ini");
    // The folder above the program's is the prefix: /usr/bin gives /usr and so /etc, while
    // /usr/local/bin gives /usr/local/etc.
    const QString prefix = QDir::cleanPath(folder + QStringLiteral("/.."));
    const QString etc =
        prefix == QLatin1String("/usr") ? QStringLiteral("/etc") : prefix + QStringLiteral("/etc");
    return etc + QStringLiteral("/malvora/malvora.ini");
}

QString expandPicturesPattern(const QString &pattern, const QString &user, const QString &home,
                              QString *why)
{
    const auto refuse = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return QString();
    };
    // A name with a separator or a dot in front would lead the folder elsewhere.
    const bool plainUser = !user.isEmpty() && !user.contains(u'/') && !user.startsWith(u'.');
    QString path;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c.category() == QChar::Other_Control)
            return refuse("it holds a control character");
        if (c != u'%') {
            path += c;
            continue;
        }
        // A "%" at the very end gets a null character here, which matches no sequence and is
        // refused below.
        const QChar next = i + 1 < pattern.size() ? pattern.at(i + 1) : QChar();
        // Steps over the second character, so that "%%u" gives the text "%u" and not the user's
        // name.
        ++i;
        if (next == u'%') {
            path += u'%';
        } else if (next == u'u') {
            if (!plainUser)
                return refuse("the user's name is no plain name");
            path += user;
        } else if (next == u'h') {
            if (!QDir::isAbsolutePath(home))
                return refuse("the home is no absolute path");
            path += home;
        } else {
            return refuse("only %u, %h and %% may stand in it");
        }
    }
    if (!path.startsWith(u'/'))
        return refuse("it names no absolute path");
    // Tested before cleanPath, which would resolve a ".." and hide it. Whole parts are compared,
    // so a name such as "a..b" passes; parts that came from the home are tested as well.
    for (const QString &part : path.split(u'/'))
        if (part == QLatin1String(".."))
            return refuse("it holds \"..\"");
    const QString clean = QDir::cleanPath(path);
    // Compared after cleaning, so that spellings such as "/." are caught too.
    if (clean == QLatin1String("/"))
        return refuse("it names the root folder");
    return clean;
}

bool isUsersOwnOrMissing(const QString &folder)
{
#ifdef Q_OS_UNIX
    struct stat info
    {
    };
    const QByteArray path = OutsideFile::encodeName(QDir::cleanPath(folder));
    // Only ENOENT counts as missing. Any other failure, such as a parent that may not be searched,
    // leaves the owner unknown and gives false.
    if (::stat(path.constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid();
#else
    return !QFileInfo::exists(folder) || QFileInfo(folder).isDir();
#endif
}

QString userName()
{
#ifdef Q_OS_UNIX
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    // Asks for the effective user, the same one the owner checks above use. USER, which anyone can
    // set, counts only when the account lookup yields no name.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name)
        return OutsideFile::decodeName(QByteArray(found->pw_name));
#endif
    return qEnvironmentVariable("USER");
}

bool picturesFolderChosen()
{
    return !chosenPicturesFolder().isEmpty();
}

void setPicturesFolder(const QString &folder)
{
    // Kept in clean form, without a closing slash: picturesFolder() adds its own, and
    // makeBeforeWriting() compares against this spelling.
    chosenPicturesFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

} // namespace ProgramFolders
