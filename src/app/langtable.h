#pragma once

#include <QString>
#include <array>
#include <cstddef>

// The program's languages: the number stored settings keep for each, its language file, the
// section of the help page, its flag and its name. Every place that lists the languages reads
// them here; none repeats the list or the number 5, which no language was ever given.
namespace LangTable {

// The buttons of the program's own questions and name box, with their access keys.
struct DialogWords
{
    const char *yes, *no, *ok, *cancel;
};

struct Language
{
    int index;        // LangIndex and the stored "Sprache"; also the flag's number (imgLang)
    const char *file; // the language file beside the program
    const char *code; // the help page's section, the language's ISO 639-1 code
    const char *name; // its own name: the flag's tooltip and accessible name in every language
    DialogWords words;
};

// In the order of the indexes. Each window places its flags in an order of its own.
inline constexpr std::array<Language, 6> kLanguages = {{
    {0, "deutsch.lng", "de", "Deutsch", {"&Ja", "&Nein", "OK", "Abbrechen"}},
    {1, "english.lng", "en", "English", {"&Yes", "&No", "OK", "Cancel"}},
    {2, "swedish.lng", "sv", "Svenska", {"&Ja", "N&ej", "OK", "Avbryt"}},
    {3, "italian.lng", "it", "Italiano", {"&Sì", "&No", "OK", "Annulla"}},
    {4, "spanish.lng", "es", "Español", {"&Sí", "&No", "Aceptar", "Cancelar"}},
    {6, "french.lng", "fr", "Français", {"&Oui", "&Non", "OK", "Annuler"}},
}};
inline constexpr std::size_t kCount = kLanguages.size();

// The place of the language `index` in kLanguages; -1 where no language has that index.
constexpr int position(int index)
{
    for (std::size_t i = 0; i < kCount; ++i)
        if (kLanguages[i].index == index)
            return int(i);
    return -1;
}

// The language `index`; nullptr where there is none (5, or outside the table).
constexpr const Language *find(int index)
{
    const int i = position(index);
    return i < 0 ? nullptr : &kLanguages[std::size_t(i)];
}

// The language files by index, one slot for every index up to the largest: the slots without a
// language stay empty, so that a stored index among them finds an empty path, not a failure.
inline constexpr std::size_t kSlots = std::size_t(kLanguages.back().index) + 1;
using Files = std::array<QString, kSlots>;

static_assert(
    [] {
        for (std::size_t i = 1; i < kCount; ++i)
            if (kLanguages[i].index <= kLanguages[i - 1].index)
                return false;
        return kLanguages[0].index >= 0;
    }(),
    "the indexes ascend, each language has its own");

// Whether `places`, each with the `index` of a language, holds every language exactly once: a
// window that orders its flags itself still shows one for each language and no other.
template <typename Place, std::size_t N> constexpr bool eachLanguageOnce(const Place (&places)[N])
{
    if (N != kCount)
        return false;
    for (const Language &language : kLanguages) {
        std::size_t seen = 0;
        for (const Place &place : places)
            seen += place.index == language.index ? 1 : 0;
        if (seen != 1)
            return false;
    }
    return true;
}

// The file of every language in `folder`.
inline Files filesIn(const QString &folder)
{
    Files files;
    for (const Language &language : kLanguages)
        files[std::size_t(language.index)] =
            folder + QLatin1Char('/') + QLatin1String(language.file);
    return files;
}

// The flag's picture, below the folder the artwork is built in and below the resources.
inline QString flagPicture(int index)
{
    return QStringLiteral("art/flag%1.png").arg(index);
}
inline QString flagResource(int index)
{
    return QStringLiteral(":/") + flagPicture(index);
}

// The language's own name; "" where no language has the index.
inline QString nameOf(int index)
{
    const Language *language = find(index);
    return language ? QString::fromUtf8(language->name) : QString();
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
