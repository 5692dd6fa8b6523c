#pragma once

#include <QString>
#include <array>

// The language files beside the program and the numbers of the texts the program shows.
namespace LangTable {

// The file of each language index; index 5 has no language.
inline constexpr std::array<const char *, 7> kFileNames = {
    "deutsch.lng", "english.lng", "swedish.lng", "italian.lng",
    "spanish.lng", nullptr,       "french.lng"};

// The full path of the file of `index` in `folder`, "" for index 5.
inline QString filePath(const QString &folder, std::size_t index)
{
    const char *name = kFileNames[index];
    return name ? folder + QLatin1Char('/') + QLatin1String(name) : QString();
}

} // namespace LangTable

// The numbers of the language texts, by where they are shown.
namespace TextId {
inline constexpr qint16 Title = 100;          // the end question's title; the start window's title
inline constexpr qint16 MenuAbout = 113;      // menu item about
inline constexpr qint16 EndQuestion = 114;    // the question before ending the program
inline constexpr qint16 TipEnd = 115;         // toolbar: end the program
inline constexpr qint16 TipSound = 119;       // toolbar: sounds on or off
inline constexpr qint16 TipHelp = 120;        // toolbar: help menu; the menu's caption
inline constexpr qint16 MenuHelp = 121;       // menu item help
inline constexpr qint16 TipPalette = 122;     // toolbar: palette
inline constexpr qint16 TipForward = 123;     // lesson window: step forward, next lesson
inline constexpr qint16 TipBack = 124;        // lesson window: step back, previous lesson
inline constexpr qint16 TipOpen = 125;        // toolbar: open a saved drawing
inline constexpr qint16 TipPreviewSize = 128; // lesson window: preview size
inline constexpr qint16 TipGrid = 129;        // lesson window: grid
inline constexpr qint16 TipClear = 130;       // toolbar: clear
inline constexpr qint16 TipWeb = 131;         // toolbar: web page
inline constexpr qint16 SavePrompt = 132;     // the name box's prompt; the replace question's title
inline constexpr qint16 SaveTitle = 133;      // the name box's title; toolbar: save
inline constexpr qint16 ReplaceLine1 = 134;   // the replace question, first line
inline constexpr qint16 ReplaceLine2 = 135;   // the replace question, second line
inline constexpr qint16 TipPrint = 140;       // toolbar: print
inline constexpr qint16 TipChooseLesson = 142; // lesson window: choose a lesson
inline constexpr qint16 TipUndo = 143;         // toolbar: undo

// Every text number the program asks for, in ascending order.
inline constexpr std::array<qint16, 22> kAll = {
    Title,        MenuAbout,  EndQuestion,     TipEnd,     TipSound,  TipHelp,
    MenuHelp,     TipPalette, TipForward,      TipBack,    TipOpen,   TipPreviewSize,
    TipGrid,      TipClear,   TipWeb,          SavePrompt, SaveTitle, ReplaceLine1,
    ReplaceLine2, TipPrint,   TipChooseLesson, TipUndo};
} // namespace TextId
