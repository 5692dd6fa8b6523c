#pragma once

#include "app/langtable.h"
#include "base/maker.h"
#include "base/vbtypes.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

// The program-wide state of module Allgemein. Every value lives for the whole run and starts at
// 0 (false) before LoadConfig runs.
namespace Allgemein {

inline qint16 LangIndex = 0;       // 0 German, 1 English, 2 Swedish, 3 Italian, 4 Spanish, 6 French
inline LangTable::Files LangFiles; // the language file of each index; "" where none has it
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

inline constexpr const char *kAppTitle = Maker::kProgramTitle;

QString appPath(); // the program's folder: where its language files and help page lie

// The windows start-up shows and loads; start-up itself knows no window.
struct StartWindows
{
    std::function<void()> showStartWindow; // shown, not waited for
    std::function<void()> loadDrawWindow;  // loaded hidden behind the start window
};

// Start-up; returns to the event loop, or ends a second copy at once. When it is left before its
// last step (the user cancelled a reported failure), the program ends once the event loop runs:
// without a window it could never be used or closed. Options are not written then.
void Main(const StartWindows &windows);
void ExitProgram(); // shutdown: saves the options, unloads every window, ends the program

} // namespace Allgemein
