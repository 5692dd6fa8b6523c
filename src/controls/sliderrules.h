#pragma once

#include <QSize>
#include <QtGlobal>
#include <optional>

// The slider's arithmetic, apart from its widget: where the knob sits for a value, which value a
// knob position means, and the layout of rail and knob. All sizes are pixels of the slider's
// client area; knob positions are single-precision reals, as the slider keeps them.
namespace SliderRules {

inline constexpr qint32 kHorizontal = 0;
inline constexpr qint32 kVertical = 1;
inline constexpr qint32 kPictureRail = 99;

// 32-bit signed a - b; an overflow throws Failure::overflow().
qint32 checkedSub(qint32 a, qint32 b);
// a / b as the classic runtime divides: a non-zero number by zero is Failure::divisionByZero(),
// zero by zero Failure::overflow().
double divide(double a, double b);

// The placement rule: the knob's left (horizontal) or top (vertical) for `value`. `client` and
// `knob` are the client area's and the knob's extent along the rail. Throws when range is 0 or
// value - min overflows.
float knobLeftFor(qint32 value, qint32 min, qint32 range, int client, int knob);
float knobTopFor(qint32 value, qint32 min, qint32 range, int client, int knob);

// Position to value: the value nearest to the knob's position (halves to even), and the knob's
// position snapped onto that value. When a division fails (the knob fills the client area along
// the rail, or the range is 0), or the orientation is neither horizontal nor vertical, the value
// is 0 and the knob is not snapped.
struct SnappedValue
{
    qint32 value = 0;
    std::optional<float> knob; // the new left (horizontal) or top (vertical)
};
SnappedValue positionToValue(qint32 orientation, float knobPos, qint32 min, qint32 range,
                             int client, int knob);

// While dragging: the knob's left or top for a pointer coordinate along the rail and the grab
// offset, clamped to the ends of the travel.
float draggedKnob(double pointer, double grab, int client, int knob);

// Whether the pointer is on the knob (its right and bottom edges excluded).
bool onKnob(double x, double y, float knobLeft, float knobTop, QSize knob);

// A rectangle as the platform's edge function takes it: right and bottom are exclusive.
struct EdgeRect
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    friend bool operator==(const EdgeRect &, const EdgeRect &) = default;
};

struct LayoutInput
{
    qint32 orientation = kVertical;
    qint32 railStyle = 0;
    QSize rail; // size of the rail picture; empty without one
    QSize knob; // size of the knob picture
    QSize size; // current size of the client area
    qint32 value = 0;
    qint32 min = 0;
    qint32 range = 10;
};

struct Layout
{
    bool laidOut = false; // false for orientations other than horizontal and vertical
    QSize size;           // the new size of the client area
    std::optional<float> knobLeft;
    std::optional<float> knobTop;
    EdgeRect railRect;
};

// Picture-rail mode: rail style 99 with a rail picture; anything else is edge mode.
bool pictureRail(qint32 railStyle, QSize rail);

// The layout: outer size, the knob across and along the rail, and the edge rail's rectangle.
// Failing steps are skipped (their optional stays empty).
Layout layOut(const LayoutInput &in);

} // namespace SliderRules
