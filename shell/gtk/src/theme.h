// The application's theme: GTK has one for the whole application, and the
// web views follow it for prefers-color-scheme.
#pragma once

#include "shell/geometry.h"

namespace korvane::shell::gtk {

// Selects GTK's dark or light variant of the theme for every window.
void apply_theme(Theme theme);

}  // namespace korvane::shell::gtk
