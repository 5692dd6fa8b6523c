#pragma once

#include <QtGlobal>
#include <cmath>

// The basic value types every part of the program shares.

// Booleans of the program's shared state are 16-bit integers: -1 true, 0 false; switches invert
// them bit by bit.
using VbBool = qint16;
inline constexpr VbBool kTrue = -1;
inline constexpr VbBool kFalse = 0;

// Real numbers become whole numbers by rounding to the nearest, a half to the even neighbour
// (the default rounding mode of the floating-point environment).
inline qint64 roundHalfEven(double value)
{
    return qint64(std::nearbyint(value));
}
