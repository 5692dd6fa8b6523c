#pragma once

#include <QList>
#include <QString>
#include <optional>

// The machine's settings file, set up once by an administrator or a teacher for every user. Its
// section [Defaults] holds values of the options that a user's own settings override; its
// section [Locked] holds values that nothing a user writes overrides, and the classroom's
// switches. The file is read once at start-up; a line it cannot use is said in one line on the
// diagnostic output, and a locked switch that cannot be read counts as on.
namespace SystemSettings {

// The classroom's switches, all off where the file does not set them.
struct Classroom
{
    bool fullScreen = false; // the drawing window opens full screen and stays so
    bool noEnd = false;      // only the teacher's PIN (or a logout) ends the program
    QString endPin;          // the PIN's hash (EndPin), empty where none is usable
    bool noWeb = false;      // no web page, no e-mail
    int prints = -1;         // how many prints a run may make; -1 any number, 0 none
    int printPause = 0;      // seconds between two prints
    QList<qint16> lessons;   // the lessons offered, ascending; empty: all
    QString pictures;        // the pictures folder's pattern (%u, %h), empty: the usual folder
    bool newName = false;    // a save never replaces a drawing, it takes a new name
};

// Reads the file at `path`; a missing file sets nothing.
void load(const QString &path);
// Tests: takes `bytes` as the file's contents ("" for none); `unreadable` as a file that is
// there but cannot be read.
void loadBytes(const QByteArray &bytes, bool unreadable = false);

const Classroom &classroom();

// The value an option takes from the file: a locked one (empty text where the locked value
// could not be read: the option then keeps the program's default), or a default.
std::optional<QString> lockedOption(const QString &key);
std::optional<QString> defaultOption(const QString &key);

// The lesson that follows `current` in the offered lessons (or comes before it), round the end.
qint16 nextLesson(qint16 current, bool forward, qint16 highest);
// `wanted` where it is offered, else the first lesson offered.
qint16 offeredLesson(qint16 wanted);

} // namespace SystemSettings
