// What assistive technology is told about our own widgets: a top-level panel is a window (a
// frame), an LED is a read-only indicator whose state is its checked state and its value.
#pragma once

namespace ui {

// Registers the accessibility factory; safe to call more than once.
void installAccessibility();

} // namespace ui
