// How a window's moves and resizes reach the facilities. The program's own
// changes (set_position, set_size, maximize, fullscreen) are reported from
// inside the call, as they happen, so that a facility that holds a lock
// while it changes the geometry sees its own changes under that lock; the
// window manager's later answer to them is not reported again. A maximize or
// fullscreen that the window manager does by itself is reported in the same
// way, when its state changes. Every other configure of the window manager is
// a move or resize of the user's.
#pragma once

#include <optional>

#include "backend_state.h"

namespace korvane::shell::gtk {

// Reports each aspect (position first) that differs from what was last
// reported.
void report_geometry(detail::WindowImpl& impl, const Window& window,
                     std::optional<PhysicalPosition> position, std::optional<PhysicalSize> size);

// After the program asked for the maximized and fullscreen state: takes the
// state as asked, reports the geometry the window manager will give the
// window (the monitor's work area when maximized, the whole monitor when
// fullscreen, the geometry from before when it leaves both) and awaits the
// window manager's answer, which is then not reported.
void report_state_request(detail::WindowImpl& impl, const Window& window, bool maximized,
                          bool fullscreen);

// A configure of the window manager, in physical units.
void take_configure(detail::WindowImpl& impl, const Window& window, const detail::Geometry& now);

// A window-state change of the window manager: the answer to a request of
// the program's own, or a change of its own, which is then reported as a
// request of the program's would be.
void take_window_state(detail::WindowImpl& impl, const Window& window, bool maximized,
                       bool fullscreen);

}  // namespace korvane::shell::gtk
