#pragma once

// The interfaces assistive technology reads of the controls the program draws itself (the
// buttons, the flags, the slider, the swatches, the pictures, the questions), made by one
// factory that knows the windows' controls; the names come from Accessibility::nameBy.
namespace AccessibleControls {

// Registers the factory; once, before the first window is made.
void install();

} // namespace AccessibleControls
