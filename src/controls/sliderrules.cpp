/*
 * Converts between the slider's values and knob positions, and works out the sizes of slider and
 * rail, without keeping any state. layOut places the knob for a value through knobLeftFor and
 * knobTopFor; positionToValue goes the other way, then calls the same two functions to snap the
 * knob. These rest on divide and checkedSub, which throw on a zero divisor or an overflow. layOut
 * and positionToValue catch such failures and return what they can.
 */
#include "controls/sliderrules.h"

#include "base/failure.h"
#include "base/vbtypes.h"

#include <cmath>
#include <limits>

namespace SliderRules {

qint32 checkedSub(qint32 a, qint32 b)
{
    qint32 result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        throw Failure::overflow();
    return result;
}

double divide(double a, double b)
{
    if (b == 0.0)
        throw a == 0.0 ? Failure::overflow() : Failure::divisionByZero();
    return a / b;
}

float knobLeftFor(qint32 value, qint32 min, qint32 range, int client, int knob)
{
    // The travel is the number of pixels the knob can move. With a client of 104, a knob of 4, min
    // 0 and range 10, it is 100 and the value 5 puts the knob at 50.
    const double travel = double(client) - knob;
    return float(divide(travel * checkedSub(value, min), range));
}

float knobTopFor(qint32 value, qint32 min, qint32 range, int client, int knob)
{
    const double travel = double(client) - knob;
    // Vertical sliders grow upwards: with a travel of 100, min 0 and range 10, the value 2 gives a
    // top of 80, and min itself lies at the bottom.
    return float(travel - divide(travel * checkedSub(value, min), range));
}

namespace {

qint32 toInt32(double v)
{
    const double rounded = double(roundHalfEven(v));
    // NaN would pass both range comparisons, so finiteness needs its own test.
    if (!std::isfinite(v) || rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max())
        throw Failure::overflow();
    return qint32(rounded);
}

} // namespace

SnappedValue positionToValue(qint32 orientation, float knobPos, qint32 min, qint32 range,
                             int client, int knob)
{
    if (orientation != kHorizontal && orientation != kVertical)
        return {};
    try {
        const double travel = double(client) - knob;
        const double share =
            orientation == kHorizontal ? divide(knobPos, travel) : divide(travel - knobPos, travel);
        // With a travel of 100, min 0 and range 10, a horizontal position of 47 gives 4.7, so the
        // value is 5 and the knob snaps to 50. Position 25 gives 2.5, which rounds to the even 2
        // and snaps to 20.
        const qint32 v = toInt32(share * range + min);
        const float snapped = orientation == kHorizontal ? knobLeftFor(v, min, range, client, knob)
                                                         : knobTopFor(v, min, range, client, knob);
        return {v, snapped};
    } catch (const Failure &) {
        return {};
    }
}

float draggedKnob(double pointer, double grab, int client, int knob)
{
    // Subtracting the grab offset keeps the point where the knob was taken under the pointer.
    const double d = pointer - grab;
    if (d < 0)
        return 0;
    if (d > client - knob)
        return float(client - knob);
    return float(d);
}

bool onKnob(double x, double y, float knobLeft, float knobTop, QSize knob)
{
    return x >= knobLeft && x < knobLeft + knob.width() && y >= knobTop &&
           y < knobTop + knob.height();
}

bool pictureRail(qint32 railStyle, QSize rail)
{
    return railStyle == kPictureRail && !rail.isEmpty();
}

Layout layOut(const LayoutInput &in)
{
    Layout out;
    out.size = in.size;
    const bool horizontal = in.orientation == kHorizontal;
    if (!horizontal && in.orientation != kVertical)
        return out;
    out.laidOut = true;
    const int KW = in.knob.width();
    const int KH = in.knob.height();
    const int RW = in.rail.width();
    const int RH = in.rail.height();
    const bool picture = pictureRail(in.railStyle, in.rail);

    // A picture rail sets the size itself: a 100 x 10 rail with an 8 x 20 knob gives 104 x 20.
    if (picture && horizontal)
        out.size = QSize(RW + 4, KH < RH ? RH : KH);
    else if (picture)
        out.size = QSize(KW < RW ? RW : KW, RH + 4);
    else if (horizontal)
        out.size = QSize(in.size.width() == 0 ? KW : in.size.width(), KH);
    else
        out.size = QSize(KW, in.size.height() == 0 ? KH : in.size.height());
    // The placement below must use the new size, not the one passed in.
    const int SW = out.size.width();
    const int SH = out.size.height();

    try {
        if (horizontal) {
            // Stored before the call that can throw, so the position across the rail survives a
            // range of 0.
            out.knobTop = picture && KH < RH ? float((RH - KH) * 0.5) : 0.0f;
            out.knobLeft = knobLeftFor(in.value, in.min, in.range, SW, KW);
        } else {
            out.knobLeft = picture && KW < RW ? float((RW - KW) * 0.5) : 0.0f;
            out.knobTop = knobTopFor(in.value, in.min, in.range, SH, KH);
        }
    } catch (const Failure &) {
        // The placement fails when the range is 0; the knob stays where it is along the rail.
    }

    EdgeRect &r = out.railRect;
    if (horizontal) {
        r.top = qint32(roundHalfEven((KH - 4) * 0.5));
        r.bottom = r.top + 4;
        r.left = qint32(roundHalfEven(KW * 0.5 - 2));
        // The rail reaches two pixels beyond the knob's middle at both ends. With SW 104 and KW 10
        // it runs from 3 to 101, while the knob's middle runs from 5 to 99.
        r.right = qint32(roundHalfEven(double(SW) + r.left - KW + 4));
    } else {
        r.top = qint32(roundHalfEven(KH * 0.5 - 2));
        r.bottom = qint32(roundHalfEven(double(SH) + r.top - KH + 4));
        r.left = qint32(roundHalfEven((KW - 4) * 0.5));
        r.right = r.left + 4;
    }
    return out;
}

} // namespace SliderRules
