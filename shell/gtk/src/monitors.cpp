#include "monitors.h"

#include <gtk/gtk.h>

#include "shell/app.h"

namespace korvane::shell::gtk {

Monitor monitor_of(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return Monitor{model ? model : "",
                 {area.x * scale, area.y * scale},
                 {static_cast<std::uint32_t>(area.width * scale),
                  static_cast<std::uint32_t>(area.height * scale)},
                 static_cast<double>(scale)};
}

std::vector<Monitor> all_monitors() {
  std::vector<Monitor> monitors;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr)
    return monitors;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i)
    monitors.push_back(monitor_of(gdk_display_get_monitor(display, i)));
  return monitors;
}

std::optional<Monitor> primary() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr)
    return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  if (monitor == nullptr)
    return std::nullopt;
  return monitor_of(monitor);
}

}  // namespace korvane::shell::gtk

namespace korvane::shell {

Result<std::vector<Monitor>> App::available_monitors() const {
  if (gdk_display_get_default() == nullptr)
    return fail("no display");
  return gtk::all_monitors();
}

Result<std::optional<Monitor>> App::primary_monitor() const {
  if (gdk_display_get_default() == nullptr)
    return fail("no display");
  return gtk::primary();
}

}  // namespace korvane::shell
