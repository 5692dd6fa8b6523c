#pragma once

#include <QString>
#include <functional>

namespace Allgemein {

// The values an option may hold; one outside is reported when it is read and the option takes
// its default.
struct OptionRange
{
    qint16 min;
    qint16 max;
};
inline constexpr OptionRange kPenWidthRange{1, 50}; // the palette's slider
inline constexpr OptionRange kLessonRange{1, 42};   // the lessons the program holds

// The program's options between runs, section "Optionen" of the store "Malvora V".
// "Sound", "Image", "Width", "Color", "PSize", "CShow", "Gitter", in this order. A value that is
// no number or lies outside its range is reported, and the option keeps its default.
void LoadConfig();
void SaveConfig(); // "Sound", "Width", "Image", "Color", "PSize", "CShow", "Gitter", in this order

// Runs `writes`, which save options, and writes the settings file once at their end; a failure of
// that write is reported as SaveConfig's, statement 80.
void saveOptionsTogether(const std::function<void()> &writes);

// One key of section "Optionen", read with a default and written as text.
QString GetOption(const QString &key, const QString &defaultValue);
void SaveOption(const QString &key, const QString &value);

} // namespace Allgemein
