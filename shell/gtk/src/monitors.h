// Monitors of the GDK display, in physical pixels.
#pragma once

#include <gdk/gdk.h>

#include <optional>
#include <vector>

#include "shell/geometry.h"

namespace korvane::shell::gtk {

Monitor monitor_of(GdkMonitor* monitor);
std::vector<Monitor> all_monitors();
// The primary monitor, or the first one when the display names none.
std::optional<Monitor> primary();

}  // namespace korvane::shell::gtk
