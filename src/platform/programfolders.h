#pragma once

#include <QString>

// Where this copy of the program finds its files and where it keeps what it writes.
//
// A copy in a folder of its own (the build's dist folder, a copy installed for one user) has its
// language files and help page beside the program file, and keeps the drawings (the pictures
// folder "pics") and the error protocol there too.
//
// An installed copy that all users of a machine share has the program file in a bin folder and
// its files in ../share/malvora beside it (/usr/bin/malvora with /usr/share/malvora). It cannot
// write there, so it keeps each user's drawings and protocol in the user's own data folder:
// $XDG_DATA_HOME/malvora, or ~/.local/share/malvora, made when it is first written to.
//
// Which of the two a copy is, is read from that layout alone, never from whether the program's
// folder is writable: root may write to /usr, and a copy of its own on a write-protected disk
// must report that it cannot save rather than save somewhere else.
namespace ProgramFolders {

// An installed copy shared by the machine's users, as the layout of the program file in
// `programFolder` says: the folder of its files (../share/malvora) lies beside it.
bool isSharedLayout(const QString &programFolder);

// Whether this program is such a shared copy.
bool isShared();

// The folder of the language files and the help page.
QString filesFolder();

// The folder of the program's modules (its print support and its sound player): the program's
// own folder, or in a shared copy the library folder the install rules put them in
// (../lib/malvora).
QString moduleFolder();

// The folder the program writes its error protocol into, and that holds the pictures folder.
QString writeFolder();

// The folder of the saved drawings, ending in '/'.
QString picturesFolder();

// The user's own folder of a shared copy: $XDG_DATA_HOME/malvora when that is an absolute path,
// otherwise ~/.local/share/malvora.
QString userFolder();

// The user's home: $HOME when it is an absolute path, else the home of the user's account.
QString homeFolder();

// A base folder of the user's files: the environment variable's absolute path, else the folder
// `underHome` in the home ("XDG_STATE_HOME", ".local/state").
QString baseFolder(const char *variable, const char *underHome);

// The folder of the users' settings: $XDG_CONFIG_HOME, else ~/.config.
QString configFolder();

// Makes `folder` and its missing parents, each for the user alone. 0 when the folder is there
// afterwards, else why not (an errno value: EACCES, EROFS, ENOTDIR ...).
int makeFolders(const QString &folder);

// The user's folder of the program's state, files that outlive a run but are no documents (the
// recovery copy of the drawing): $XDG_STATE_HOME/malvora when that is an absolute path,
// otherwise ~/.local/state/malvora. Made only when something is written there.
QString stateFolder();

// Makes `folder` and its missing parents, readable by the user alone; folders that exist are left
// as they are. False where it could not be made.
bool makeUserFolder(const QString &folder);

// A shared copy makes `folder` and its missing parents (readable by the user alone, as data
// folders are made) before it writes there. A copy in its own folder makes nothing: a pictures
// folder missing there is reported when a drawing is saved. Failing to make it is not reported
// here; the write that follows reports it.
void makeBeforeWriting(const QString &folder);

// Closes the user's own `folder` to everyone else (mode 700), as the drawings' folder is kept
// whichever way it was made (an older install made it readable by all). Anything else is left.
void keepPrivate(const QString &folder);

// Tests: the program file lies in `folder`; the empty text restores the real one. The one place
// that moves where the program's files are read and written: the pictures folder, the protocol
// files and the rest follow from it at their next use.
void setProgramFolder(const QString &folder);

// The machine's settings file, which a user cannot change: /etc/malvora/malvora.ini for a copy
// installed under /usr, <prefix>/etc/malvora/malvora.ini under another prefix, and malvora.ini
// beside the program for a copy in a folder of its own.
QString systemSettingsFile();

// The pictures folder a school's pattern names for this user: "%u" the user's name, "%h" the
// home, "%%" a percent sign. Empty, with `why` set, where the pattern is refused: another
// "%" sequence, a relative result, a ".." or a control character, a user name that is no plain
// name; nothing of it is ever given to a shell.
QString expandPicturesPattern(const QString &pattern, const QString &user, const QString &home,
                              QString *why);

// Whether `folder` may hold this user's drawings: missing, or a folder the user owns (links
// followed, as a network home may be reached through one). A folder of someone else's, where
// another user could read or swap the drawings, is refused.
bool isUsersOwnOrMissing(const QString &folder);

// The name of the user's account.
QString userName();

// Where the drawings go in place of the usual pictures folder (a school's folder, made for the
// user alone at the first save); the empty text restores the usual one.
void setPicturesFolder(const QString &folder);
bool picturesFolderChosen();

} // namespace ProgramFolders
