#pragma once

#include <QString>
#include <optional>

// How a stroke is drawn: with a held button, as designed; with a sticky pen (a click starts the
// stroke, moving draws, a second click ends it), for a child who cannot hold a button while
// moving; or with the keyboard pen (arrow keys move a pen mark, Space puts it down or lifts it),
// for a child with a switch, a joystick that acts as arrow keys, or no mouse at all.
enum class PenMode { Held, Sticky, Keys };

namespace PenModes {

// "held", "sticky" or "keys", without regard to case or blanks around it; nothing for any other
// text.
std::optional<PenMode> fromText(const QString &text);

// The mode chosen on the command line (--pen, CommandLine), else by the setting "Pen" of section
// "Optionen", else held. A value that names no mode is a failure (invalid property value).
PenMode chosen();

} // namespace PenModes
