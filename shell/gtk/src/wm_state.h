// What the window manager says about a window, read from the `_NET_WM_STATE`
// property of its X window. GDK's own idea of "kept above" goes stale when
// the window manager changes it, so always-on-top is read from here.
#pragma once

#include <gdk/gdk.h>

#include <string_view>

#include "shell/error.h"

namespace korvane::shell::gtk {

// Whether `window` has a window-manager state to read (an X11 window).
bool has_wm_state(GdkWindow* window);

// Whether the X window of `window` carries `state` (for example
// "_NET_WM_STATE_ABOVE") in its `_NET_WM_STATE` property. A window that is
// not mapped yet carries nothing.
[[nodiscard]] Result<bool> wm_state_has(GdkWindow* window, std::string_view state);

}  // namespace korvane::shell::gtk
