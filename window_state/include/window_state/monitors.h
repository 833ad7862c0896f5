// Whether a saved window rectangle still touches one of the monitors.
#pragma once

#include <span>

#include "shell/geometry.h"
#include "window_state/window_state.h"

namespace korvane::window_state {

// True when at least one monitor holds at least one of the four corners of
// the rectangle (`x`, `y`, `width`, `height`) of `state`. A monitor holds
// the points from its position up to, but not including, position + size.
// Sums wrap as 32-bit signed values.
bool touches_a_monitor(const WindowState& state, std::span<const shell::Monitor> monitors);

}  // namespace korvane::window_state
