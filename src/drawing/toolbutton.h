#pragma once

// The toolbar's buttons by their index in the button array.
enum class ToolButton : int { Clear, Undo, Open, Save, Palette, Print, Sound, Help, Web, End };
inline constexpr int kToolButtonCount = 10;
