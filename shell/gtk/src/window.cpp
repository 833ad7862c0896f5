// The operations and queries of a window and its web view. Sizes and
// positions are physical: GTK's logical values times the scale factor.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "backend_state.h"
#include "monitors.h"
#include "platform/url.h"
#include "web_process.h"
#include "window_geometry.h"
#include "wm_state.h"

namespace korvane::shell {

namespace {

using detail::WindowImpl;

// A window counts as closed when the handle is empty or its GtkWindow was cleared, as on_destroy
// does. The message names the label only when there is a handle.
[[nodiscard]] Result<WindowImpl*> open(const std::shared_ptr<WindowImpl>& impl) {
  if (!impl || impl->window == nullptr) {
    return fail(fmt::format("window `{}` is closed", impl ? impl->config.label : std::string()));
  }
  return impl.get();
}

int scale_of(const WindowImpl& impl) {
  return gtk_widget_get_scale_factor(GTK_WIDGET(impl.window));
}

GdkWindow* gdk_window_of(const WindowImpl& impl) {
  return gtk_widget_get_window(GTK_WIDGET(impl.window));
}

// Runs `action` on the open window, or fails when it is closed.
template <typename Action>
auto with_window(const std::shared_ptr<WindowImpl>& impl, Action&& action)
    -> Result<std::invoke_result_t<Action, WindowImpl&>> {
  auto ready = open(impl);
  if (!ready)
    return std::unexpected(ready.error());
  // A void action gives an empty success, and any other result is passed through, so each method's
  // Result type follows from its lambda.
  if constexpr (std::is_void_v<std::invoke_result_t<Action, WindowImpl&>>) {
    action(**ready);
    return {};
  } else {
    return action(**ready);
  }
}

// Rounds to nearest, halves away from zero: at scale 2, physical 301 gives 150.5 and so 151, and
// 299 gives 149.5 and so 150.
int to_logical(double physical, int scale) {
  return static_cast<int>(std::lround(physical / scale));
}

}  // namespace

const std::string& Window::label() const {
  return impl_->config.label;
}
// The window holds one web view, and it answers to the window's own label.
const std::string& Window::webview_label() const {
  return impl_->config.label;
}

// Goes through run_script, so after the web process has ended the script waits for the page, and
// may start a reload, instead of being evaluated in no page.
Result<void> Window::eval(std::string_view script) const {
  return with_window(impl_, [script](WindowImpl& w) { gtk::run_script(w, script); });
}

Result<void> Window::set_zoom(double factor) const {
  return with_window(
      impl_, [factor](WindowImpl& w) { webkit_web_view_set_zoom_level(w.webview, factor); });
}

// Reads the live view, so navigation inside the page shows here. It fails until the view has a
// URI, and when WebKit's URI does not parse.
Result<platform::Url> Window::current_url() const {
  auto ready = open(impl_);
  if (!ready)
    return std::unexpected(ready.error());
  const char* uri = webkit_web_view_get_uri((*ready)->webview);
  if (uri == nullptr)
    return fail("the web view has no address yet");
  auto parsed = platform::parse_url(uri);
  if (!parsed)
    return fail(fmt::format("the web view's address does not parse: {}", parsed.error().message));
  return *parsed;
}

Result<void> Window::navigate(const platform::Url& url) const {
  return with_window(
      impl_, [&url](WindowImpl& w) { webkit_web_view_load_uri(w.webview, url.href().c_str()); });
}

Result<bool> Window::is_fullscreen() const {
  return with_window(impl_, [](WindowImpl& w) { return w.fullscreen; });
}

// The requested state is recorded at once. report_state_request predicts the resulting geometry
// and reports it before the window manager answers.
Result<void> Window::set_fullscreen(bool fullscreen) const {
  return with_window(impl_, [this, fullscreen](WindowImpl& w) {
    if (fullscreen) {
      gtk_window_fullscreen(w.window);
    } else {
      gtk_window_unfullscreen(w.window);
    }
    gtk::report_state_request(w, *this, w.maximized, fullscreen);
  });
}

Result<bool> Window::is_always_on_top() const {
  auto ready = open(impl_);
  if (!ready)
    return std::unexpected(ready.error());
  // Before the window is mapped (or without X) there is no window manager to
  // ask, so the last request stands. After that its word is the truth: GDK's
  // own flag goes stale when the window manager changes the state.
  GdkWindow* window = gdk_window_of(**ready);
  if (window == nullptr || !gtk_widget_get_mapped(GTK_WIDGET((*ready)->window)) ||
      !gtk::has_wm_state(window)) {
    return (*ready)->keep_above;
  }
  return gtk::wm_state_has(window, "_NET_WM_STATE_ABOVE");
}

// keep_above is stored because is_always_on_top returns it whenever the window manager cannot be
// asked.
Result<void> Window::set_always_on_top(bool on_top) const {
  return with_window(impl_, [on_top](WindowImpl& w) {
    w.keep_above = on_top;
    gtk_window_set_keep_above(w.window, on_top);
  });
}

Result<bool> Window::is_maximized() const {
  return with_window(impl_, [](WindowImpl& w) { return w.maximized; });
}

Result<void> Window::maximize() const {
  return with_window(impl_, [this](WindowImpl& w) {
    gtk_window_maximize(w.window);
    // Window managers do not maximize a window of fixed size.
    if (gtk_window_get_resizable(w.window))
      gtk::report_state_request(w, *this, true, w.fullscreen);
  });
}

// report_state_request returns early when the stored state already says unmaximized, so a
// redundant call reports nothing.
Result<void> Window::unmaximize() const {
  return with_window(impl_, [this](WindowImpl& w) {
    gtk_window_unmaximize(w.window);
    gtk::report_state_request(w, *this, false, w.fullscreen);
  });
}

// iconified is set by the window-state handler from GDK events, so it changes only after the
// window manager answers minimize or unminimize.
Result<bool> Window::is_minimized() const {
  return with_window(impl_, [](WindowImpl& w) { return w.iconified; });
}

Result<void> Window::minimize() const {
  return with_window(impl_, [](WindowImpl& w) { gtk_window_iconify(w.window); });
}

Result<void> Window::unminimize() const {
  return with_window(impl_, [](WindowImpl& w) { gtk_window_deiconify(w.window); });
}

Result<bool> Window::is_visible() const {
  return with_window(
      impl_, [](WindowImpl& w) -> bool { return gtk_widget_get_visible(GTK_WIDGET(w.window)); });
}

Result<void> Window::show() const {
  return with_window(impl_, [](WindowImpl& w) { gtk_widget_show(GTK_WIDGET(w.window)); });
}

Result<void> Window::hide() const {
  return with_window(impl_, [](WindowImpl& w) { gtk_widget_hide(GTK_WIDGET(w.window)); });
}

Result<bool> Window::is_decorated() const {
  return with_window(impl_,
                     [](WindowImpl& w) -> bool { return gtk_window_get_decorated(w.window); });
}

Result<void> Window::set_decorations(bool decorated) const {
  return with_window(impl_,
                     [decorated](WindowImpl& w) { gtk_window_set_decorated(w.window, decorated); });
}

Result<bool> Window::is_resizable() const {
  return with_window(impl_,
                     [](WindowImpl& w) -> bool { return gtk_window_get_resizable(w.window); });
}

Result<void> Window::set_resizable(bool resizable) const {
  return with_window(impl_,
                     [resizable](WindowImpl& w) { gtk_window_set_resizable(w.window, resizable); });
}

Result<bool> Window::is_focused() const {
  return with_window(impl_, [](WindowImpl& w) -> bool { return gtk_window_is_active(w.window); });
}

// Presents the window, then gives the web view keyboard focus so that keys reach the page.
Result<void> Window::set_focus() const {
  return with_window(impl_, [](WindowImpl& w) {
    gtk_window_present(w.window);
    gtk_widget_grab_focus(GTK_WIDGET(w.webview));
  });
}

Result<std::string> Window::title() const {
  return with_window(impl_, [](WindowImpl& w) {
    const char* title = gtk_window_get_title(w.window);
    return std::string(title ? title : "");
  });
}

Result<void> Window::set_title(std::string_view title) const {
  return with_window(impl_, [title](WindowImpl& w) {
    gtk_window_set_title(w.window, std::string(title).c_str());
  });
}

// Reads the application-wide setting that apply_theme writes, so every window gives the same
// answer.
Result<Theme> Window::theme() const {
  return with_window(impl_, [](WindowImpl&) {
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return dark ? Theme::Dark : Theme::Light;
  });
}

// gtk_window_get_size gives the logical client size: 800x600 at scale 2 is reported as 1600x1200.
Result<PhysicalSize> Window::inner_size() const {
  return with_window(impl_, [](WindowImpl& w) {
    int width = 0;
    int height = 0;
    gtk_window_get_size(w.window, &width, &height);
    const int scale = scale_of(w);
    return PhysicalSize{static_cast<std::uint32_t>(width * scale),
                        static_cast<std::uint32_t>(height * scale)};
  });
}

// Before the window is realized there is no GdkWindow and no frame, so the inner size is returned.
// After that, the frame extents include the window manager's decorations.
Result<PhysicalSize> Window::outer_size() const {
  return with_window(impl_, [](WindowImpl& w) {
    const int scale = scale_of(w);
    GdkWindow* window = gdk_window_of(w);
    if (window == nullptr) {
      int width = 0;
      int height = 0;
      gtk_window_get_size(w.window, &width, &height);
      return PhysicalSize{static_cast<std::uint32_t>(width * scale),
                          static_cast<std::uint32_t>(height * scale)};
    }
    GdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    return PhysicalSize{static_cast<std::uint32_t>(frame.width * scale),
                        static_cast<std::uint32_t>(frame.height * scale)};
  });
}

// gdk_window_get_origin gives the client area's origin on screen. Without a GdkWindow, the
// position GTK holds for the window is used instead.
Result<PhysicalPosition> Window::inner_position() const {
  return with_window(impl_, [](WindowImpl& w) {
    const int scale = scale_of(w);
    int x = 0;
    int y = 0;
    if (GdkWindow* window = gdk_window_of(w)) {
      gdk_window_get_origin(window, &x, &y);
    } else {
      gtk_window_get_position(w.window, &x, &y);
    }
    return PhysicalPosition{x * scale, y * scale};
  });
}

// The frame origin as the window manager placed it, the same value on_configure reports.
Result<PhysicalPosition> Window::outer_position() const {
  return with_window(impl_, [](WindowImpl& w) {
    const int scale = scale_of(w);
    int x = 0;
    int y = 0;
    gtk_window_get_position(w.window, &x, &y);
    return PhysicalPosition{x * scale, y * scale};
  });
}

Result<double> Window::scale_factor() const {
  return with_window(impl_, [](WindowImpl& w) { return static_cast<double>(scale_of(w)); });
}

// The setters report their change from inside the call (see
// window_geometry.h).
Result<void> Window::set_size(PhysicalSize inner) const {
  return with_window(impl_, [this, inner](WindowImpl& w) {
    const int scale = scale_of(w);
    // Each side is at least one logical pixel: a 0x0 request becomes 1x1, and 1x1 physical at
    // scale 2 rounds to 1x1.
    gtk_window_resize(w.window, std::max(1, to_logical(inner.width, scale)),
                      std::max(1, to_logical(inner.height, scale)));
    // Reports the physical size as requested, not the rounded logical one. report_geometry skips
    // it when it equals the last size reported.
    gtk::report_geometry(w, *this, std::nullopt, inner);
  });
}

Result<void> Window::set_position(PhysicalPosition outer) const {
  return with_window(impl_, [this, outer](WindowImpl& w) {
    const int scale = scale_of(w);
    gtk_window_move(w.window, to_logical(outer.x, scale), to_logical(outer.y, scale));
    // The position is reported as requested before the window manager moves the window. Later
    // configure events overwrite last_position with where it really went.
    gtk::report_geometry(w, *this, outer, std::nullopt);
  });
}

// With a size, sets only the minimum-size hint, in logical pixels. Without one, it passes zeroed
// hints and no hint flags.
Result<void> Window::set_min_size(std::optional<PhysicalSize> inner) const {
  return with_window(impl_, [inner](WindowImpl& w) {
    const int scale = scale_of(w);
    GdkGeometry hints{};
    if (inner) {
      hints.min_width = to_logical(inner->width, scale);
      hints.min_height = to_logical(inner->height, scale);
    }
    gtk_window_set_geometry_hints(w.window, nullptr, &hints,
                                  inner ? GDK_HINT_MIN_SIZE : GdkWindowHints(0));
  });
}

// Without a GdkWindow this returns the primary monitor. With one, it returns nullopt when GDK
// finds no monitor for it.
Result<std::optional<Monitor>> Window::current_monitor() const {
  return with_window(impl_, [](WindowImpl& w) -> std::optional<Monitor> {
    GdkWindow* window = gdk_window_of(w);
    if (window == nullptr)
      return gtk::primary();
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(window), window);
    if (monitor == nullptr)
      return std::nullopt;
    return gtk::monitor_of(monitor);
  });
}

Result<std::optional<Monitor>> Window::primary_monitor() const {
  return with_window(impl_, [](WindowImpl&) { return gtk::primary(); });
}

Result<std::vector<Monitor>> Window::available_monitors() const {
  return with_window(impl_, [](WindowImpl&) { return gtk::all_monitors(); });
}

// Goes through close_window, the same path the window manager's close button takes in on_delete,
// rather than destroying the widget.
Result<void> Window::close() const {
  auto ready = open(impl_);
  if (!ready)
    return std::unexpected(ready.error());
  App app(*impl_->core);
  return detail::close_window(app, *this);
}

// Destroys the widget directly. The destroy signal then runs on_destroy, which clears impl's
// widgets and calls window_destroyed.
Result<void> Window::destroy() const {
  return with_window(impl_, [](WindowImpl& w) { gtk_widget_destroy(GTK_WIDGET(w.window)); });
}

}  // namespace korvane::shell
