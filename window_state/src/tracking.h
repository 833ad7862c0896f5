// What the facility's hooks share beyond the public functions.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/error.h"
#include "shell/facility.h"
#include "shell/window.h"
#include "window_state/facility.h"

namespace korvane::window_state {

// The cache key of the window labelled `label`.
std::string state_key(const PluginState& settings, std::string_view label);

// Whether windows labelled `label` are tracked at all.
bool is_tracked(const PluginState& settings, std::string_view label);

// A yes-or-no aspect of a window: the flag that selects it, the query that
// reads it and the field that keeps it.
struct BooleanAspect {
  StateFlags flag;
  shell::Result<bool> (shell::Window::*query)() const;
  bool WindowState::*field;
};

// Reads each aspect of `aspects` that `flags` select into `entry`, in order.
[[nodiscard]] shell::Result<void> read_aspects(const shell::Window& window, StateFlags flags,
                                               std::span<const BooleanAspect> aspects,
                                               WindowState& entry);

// Stores the aspects of `window` that `flags` select into `entry`. The
// first failing query ends the update; what was stored before it stays.
[[nodiscard]] shell::Result<void> update_from_window(WindowState& entry,
                                                     const shell::Window& window, StateFlags flags);

// Close requests, moves and resizes of a tracked window.
void on_window_event(FacilityState& state, const shell::Window& window,
                     const shell::WindowEvent& event);

}  // namespace korvane::window_state
