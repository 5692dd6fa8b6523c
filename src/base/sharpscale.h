#pragma once

#include <QSize>
#include <QSizeF>
#include <cmath>

// Whether a picture of `source` pixels drawn onto `target` device pixels grows by whole numbers
// in both directions (or keeps its size): then repeating its pixels keeps it sharp, where any
// other scale needs smoothing.
inline bool scalesByWholeNumbers(QSizeF target, QSize source)
{
    if (source.isEmpty())
        return false;
    const double sx = target.width() / source.width();
    const double sy = target.height() / source.height();
    return sx >= 1 && sy >= 1 && std::abs(sx - std::round(sx)) < 1e-6 &&
           std::abs(sy - std::round(sy)) < 1e-6;
}
