#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// Booleans of the program's shared state are 16-bit integers: -1 true, 0 false.
using VbBool = qint16;
inline constexpr VbBool kTrue = -1;
inline constexpr VbBool kFalse = 0;

// The program-wide state of module Allgemein. Every value lives for the whole run and starts at
// 0 (false) before LoadConfig runs.
namespace Allgemein {

inline qint16 LangIndex = 0; // 0 German, 1 English, 2 Swedish, 3 Italian, 4 Spanish, 6 French
inline std::array<QString, 7> LangFiles; // language file of each index; slot 5 stays empty
inline VbBool AtStartup = kFalse;
inline VbBool DrawWindowShown = kFalse;
inline VbBool SoundOn = kFalse;
inline qint32 PenColor = 0; // 0x00BBGGRR
inline qint16 PenWidth = 0;
inline VbBool PaletteShown = kFalse;
inline qint16 lessonNumber = 0;
inline qint16 stepNumber = 0;
inline VbBool gridFlag = kFalse;
inline VbBool sizeFlag = kFalse;
inline QString currentPicturePath;
inline QByteArray SoundBuffer;

inline constexpr const char *kAppTitle = "Malvora V";

QString appPath(); // the folder of the program file

void Main();        // start-up; returns to the event loop, or ends a second copy at once
void ExitProgram(); // shutdown: saves the options, unloads every window, ends the program

} // namespace Allgemein
