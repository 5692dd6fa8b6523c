/*
 * Parses stored text to a double first and narrows it afterwards: toNumber() decides what counts
 * as a number, toInteger() rounds and checks the range, and toBool16() does without the rounding.
 */
#include "app/conversions.h"

#include "base/failure.h"

#include <cmath>
#include <limits>

namespace {

double toNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = trimmed.toDouble(&ok);
    if (!ok) {
        // Hexadecimal and octal literals of the form &H1F and &O17.
        if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
            value = double(trimmed.mid(2).toLongLong(&ok, 16));
        else if (trimmed.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
            value = double(trimmed.mid(2).toLongLong(&ok, 8));
    }
    if (!ok || !std::isfinite(value))
        throw Failure::typeMismatch();
    return value;
}

template <typename T> T toInteger(const QString &text)
{
    const double rounded = std::nearbyint(toNumber(text)); // the default mode rounds halves to even
    // Checked after rounding and before the cast, which is undefined out of range: for qint16,
    // 32767.4 passes as 32767, while 32767.5 becomes 32768 and overflows.
    if (rounded < double(std::numeric_limits<T>::min()) ||
        rounded > double(std::numeric_limits<T>::max()))
        throw Failure::overflow();
    return T(rounded);
}

} // namespace

qint16 toInt16(const QString &text)
{
    return toInteger<qint16>(text);
}

qint32 toInt32(const QString &text)
{
    return toInteger<qint32>(text);
}

qint16 toBool16(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return kTrue;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return kFalse;
    // Compared unrounded, so "0.4" is true although toInt16() makes it 0.
    return toNumber(trimmed) != 0.0 ? kTrue : kFalse;
}
