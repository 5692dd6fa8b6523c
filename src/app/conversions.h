#pragma once

#include "base/vbtypes.h"

#include <QString>

// Conversions of stored text to the program's number types. Text that is not a number throws
// Failure::typeMismatch(), a number outside the type's range Failure::overflow(). Fractions round
// to the nearest whole number, a half to the even neighbour.
qint16 toInt16(const QString &text);
qint32 toInt32(const QString &text);
qint16 toBool16(const QString &text); // any non-zero number is true (-1)
