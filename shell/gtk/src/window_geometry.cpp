#include "window_geometry.h"

namespace korvane::shell::gtk {

namespace {

using detail::Geometry;
using detail::WindowImpl;

int scale_of(const WindowImpl& w) {
  return gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
}

Geometry reported_geometry(const WindowImpl& w) {
  const int scale = scale_of(w);
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  gtk_window_get_position(w.window, &x, &y);
  gtk_window_get_size(w.window, &width, &height);
  return {w.last_position.value_or(PhysicalPosition{x * scale, y * scale}),
          w.last_size.value_or(PhysicalSize{static_cast<std::uint32_t>(width * scale),
                                            static_cast<std::uint32_t>(height * scale)})};
}

GdkMonitor* monitor_at(const WindowImpl& w, PhysicalPosition position) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
  if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w.window)))
    return gdk_display_get_monitor_at_window(display, window);
  const int scale = scale_of(w);
  return gdk_display_get_monitor_at_point(display, position.x / scale, position.y / scale);
}

// The geometry the window manager gives the window in the state it now has.
// A maximized window's inner size is taken as the whole work area: what the
// frame of a maximized window takes is the window manager's to choose.
std::optional<Geometry> predicted(const WindowImpl& w, const Geometry& before) {
  if (!w.maximized && !w.fullscreen)
    return w.normal;
  GdkMonitor* monitor = monitor_at(w, before.position);
  if (monitor == nullptr)
    return std::nullopt;
  GdkRectangle area{};
  if (w.fullscreen) {
    gdk_monitor_get_geometry(monitor, &area);
  } else {
    gdk_monitor_get_workarea(monitor, &area);
  }
  const int scale = scale_of(w);
  Geometry after{{area.x * scale, area.y * scale},
                 {static_cast<std::uint32_t>(area.width * scale),
                  static_cast<std::uint32_t>(area.height * scale)}};
  // The window manager moves a window of fixed size but leaves its size.
  if (!gtk_window_get_resizable(w.window))
    after.size = before.size;
  return after;
}

}  // namespace

void report_geometry(WindowImpl& impl, const Window& window,
                     std::optional<PhysicalPosition> position, std::optional<PhysicalSize> size) {
  App app(*impl.core);
  if (position && impl.last_position != position) {
    impl.last_position = position;
    detail::notify_window_event(app, window, window_event::Moved{*position});
  }
  if (size && impl.last_size != size) {
    impl.last_size = size;
    detail::notify_window_event(app, window, window_event::Resized{*size});
  }
}

void report_state_request(WindowImpl& impl, const Window& window, bool maximized, bool fullscreen) {
  if (maximized == impl.maximized && fullscreen == impl.fullscreen)
    return;
  const Geometry before = reported_geometry(impl);
  if (!impl.maximized && !impl.fullscreen)
    impl.normal = before;
  const bool fullscreen_changed = fullscreen != impl.fullscreen;
  impl.maximized = maximized;
  impl.fullscreen = fullscreen;
  const auto after = predicted(impl, before);
  if (!maximized && !fullscreen)
    impl.normal.reset();
  if (!after || *after == before) {
    impl.awaited.reset();
    return;
  }
  impl.awaited = detail::AwaitedAnswer{
      .fullscreen = fullscreen_changed,
      .on = fullscreen_changed ? fullscreen : maximized,
      .before = before,
      .reported = *after,
      .exact_size = fullscreen || !maximized || !gtk_window_get_resizable(impl.window),
      .state_answered = false,
      .last_configure = std::nullopt,
  };
  report_geometry(impl, window, after->position, after->size);
}

void take_configure(WindowImpl& impl, const Window& window, const Geometry& now) {
  if (!impl.awaited) {
    report_geometry(impl, window, now.position, now.size);
    return;
  }
  // The window manager answers in steps (placing, moving, resizing, with
  // positions on the way that are off by the frame); the answer is in once
  // the window is where the call said, with its size changed as asked.
  auto& awaited = *impl.awaited;
  const bool moves = awaited.reported.position != awaited.before.position;
  const bool resizes = awaited.reported.size != awaited.before.size;
  const bool placed = !moves || now.position == awaited.reported.position;
  const bool sized = !resizes || (awaited.exact_size ? now.size == awaited.reported.size
                                                     : now.size != awaited.before.size);
  // A window manager that puts the window elsewhere: its answer stands once
  // it has given the state and repeats a geometry that has left the old one.
  const bool repeated = awaited.state_answered && awaited.last_configure == now &&
                        (!moves || now.position != awaited.before.position) &&
                        (!resizes || now.size != awaited.before.size);
  awaited.last_configure = now;
  impl.last_position = now.position;
  impl.last_size = now.size;
  if ((placed && sized) || repeated)
    impl.awaited.reset();
}

void take_window_state(WindowImpl& impl, const Window& window, bool maximized, bool fullscreen) {
  const bool awaiting_fullscreen = impl.awaited && impl.awaited->fullscreen;
  const bool awaiting_maximized = impl.awaited && !impl.awaited->fullscreen;
  if (impl.awaited && (awaiting_fullscreen ? fullscreen : maximized) == impl.awaited->on)
    impl.awaited->state_answered = true;
  const bool now_fullscreen = awaiting_fullscreen ? impl.fullscreen : fullscreen;
  // Some window managers take the maximized state away while the window is
  // fullscreen and give it back when it leaves.
  const bool now_maximized =
      !awaiting_maximized && !fullscreen && !now_fullscreen ? maximized : impl.maximized;
  if (impl.awaited) {
    impl.fullscreen = now_fullscreen;
    impl.maximized = now_maximized;
    return;
  }
  // A change of the window manager's own (asked for by the user through it)
  // is taken as the program's own requests are: the geometry it leads to is
  // reported now, and the steps on the way there, whose positions may be off
  // by the frame, are not.
  report_state_request(impl, window, now_maximized, now_fullscreen);
  if (impl.awaited)
    impl.awaited->state_answered = true;
}

}  // namespace korvane::shell::gtk
