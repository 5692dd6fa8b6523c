#pragma once

#include <QColor>
#include <QString>

// The texts a screen reader speaks for the controls that show a picture rather than words, in
// the six languages of the program. They are the program's own and need no language file, so a
// missing or old language file never leaves a control without a name.
namespace AccessibleTexts {

enum class Phrase {
    Canvas,        // the drawing canvas
    CanvasKeys,    // how the keyboard pen is used, the canvas's description in that mode
    PenWidth,      // the palette's slider
    Colours,       // the palette's field of swatches
    PenColour,     // the swatch showing the current colour
    Close,         // the palette's close button
    LessonWindow,  // the lesson window
    SavedPictures, // the lesson window's list of saved drawings
};

// `phrase` in the language `langIndex` (LangIndex); English where no language has the index.
QString text(Phrase phrase, int langIndex);

// A colour name from its hue and lightness, for example "light red" or "dunkelblau".
QString colourName(const QColor &colour, int langIndex);
// A swatch of the palette: its colour's name and its number, counted from 1.
QString swatchName(const QColor &colour, int number, int langIndex);

// The name of lesson 1 to 42; "" for any other number.
QString lessonName(int lesson, int langIndex);
// The lesson preview: lesson number and name, and which of the six steps it shows (0 to 5).
QString previewName(int lesson, int step, int langIndex);

} // namespace AccessibleTexts
