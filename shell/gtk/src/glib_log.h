// Routes the messages of GLib, GTK, GDK, WebKit and the other libraries of
// this process into the program's logger, each under a target of its own
// (`glib`, `gtk`, `gdk`, `webkit`, ...), so that the log filter applies to them.
#pragma once

#include <string>
#include <string_view>

#include "logging/log.h"

namespace korvane::shell::gtk {

// The logger target for a GLib log domain: "Gtk" is `gtk`, "GLib-GObject" is
// `glib`, "WebKit" is `webkit`; other domains are lower-cased, with an absent
// domain giving `glib`.
std::string log_target_for_domain(std::string_view domain);

// The logger level for a GLib level flag (critical messages count as errors).
logging::LogLevel log_level_for_glib(int glib_level);

// Installs the writer; call once, before GTK starts.
void route_glib_log();

}  // namespace korvane::shell::gtk
