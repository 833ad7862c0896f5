/*
 * Implements the headless Window as reads and writes on an in-memory WindowImpl record, with no
 * real window behind it. Every public method first passes through begin, which logs the operation
 * and refuses it when the window is destroyed or a failure is injected for it; answer and store
 * wrap that check around a read or a single field assignment. Position and size changes go through
 * apply_geometry, which reports Moved and Resized to facilities only for values that really
 * change. Maximize and fullscreen save the current rectangle and fill the monitor under the
 * window's top-left corner. create_window_impl builds the record from a WindowConfig.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/app.h"
#include "shell/backend.h"
#include "state.h"

namespace korvane::shell {
namespace {

using detail::Rect;
using detail::WindowImpl;

// Every operation goes through here: it is logged, then fails when the
// window is gone or a failure is injected for it.
[[nodiscard]] Result<void> begin(WindowImpl& w, std::string_view operation) {
  // Logged before any check, so refused operations and operations on a destroyed window still show
  // in the call log.
  w.calls.emplace_back(operation);
  // core is cleared by destroy, so from then on every operation fails here with the window's label
  // in the message.
  if (!w.core)
    return fail(fmt::format("window `{}` is closed", w.config.label));
  // Checked after the closed test: a destroyed window reports being closed even when a failure is
  // injected for the operation.
  if (auto error = headless::injected_failure(operation))
    return std::unexpected(*error);
  return {};
}

// The caller evaluates `value` before begin runs, so it is computed even when the operation is
// refused; it is only handed back when begin succeeds.
template <typename T>
[[nodiscard]] Result<T> answer(WindowImpl& w, std::string_view operation, T value) {
  if (auto ok = begin(w, operation); !ok)
    return std::unexpected(ok.error());
  return value;
}

// A plain setter: `field` takes `value` once `begin` lets the operation through.
template <typename T, typename Value>
[[nodiscard]] Result<void> store(WindowImpl& w, std::string_view operation, T WindowImpl::*field,
                                 Value&& value) {
  if (auto ok = begin(w, operation); !ok)
    return ok;
  // Assigned only after begin succeeds, so a refused set_zoom leaves the zoom at its old value.
  w.*field = std::forward<Value>(value);
  return {};
}

// Finds the public Window whose impl is this record by scanning the app's windows; if none
// matches, the event is dropped. Needs a non-null core, which begin has already checked for every
// caller.
void report(WindowImpl& w, const WindowEvent& event) {
  App app(*w.core);
  for (const auto& window : app.windows()) {
    if (window.impl().get() == &w) {
      detail::notify_window_event(app, window, event);
      return;
    }
  }
}

// Each dimension is raised on its own: with a minimum of 500x400, a request for 300x600 becomes
// 500x600.
PhysicalSize clamp_to_min(const WindowImpl& w, PhysicalSize size) {
  if (!w.min_size)
    return size;
  return {std::max(size.width, w.min_size->width), std::max(size.height, w.min_size->height)};
}

// Moves and resizes like a window manager: an event for each aspect that
// really changed, position first.
void apply_geometry(WindowImpl& w, std::optional<PhysicalPosition> position,
                    std::optional<PhysicalSize> size) {
  // Position is handled before size, so Moved always precedes Resized; a value equal to the
  // current one produces no event.
  if (position && *position != w.position) {
    w.position = *position;
    report(w, window_event::Moved{w.position});
  }
  if (size && *size != w.size) {
    w.size = *size;
    report(w, window_event::Resized{w.size});
  }
}

// The first monitor whose half-open rectangle holds the top-left corner wins, with the right and
// bottom edges summed in 64 bits. With monitors at (0,0) 1920x1080 and (-1000,0) 1000x800, a
// window at (-900,100) is on the second. Outside every monitor gives the first; only an empty list
// gives nothing.
std::optional<Monitor> monitor_of(const WindowImpl& w) {
  const auto all = headless::monitors();
  if (all.empty())
    return std::nullopt;
  for (const auto& monitor : all) {
    const auto& p = monitor.position;
    const auto& s = monitor.size;
    if (w.position.x >= p.x && w.position.x < p.x + static_cast<std::int64_t>(s.width) &&
        w.position.y >= p.y && w.position.y < p.y + static_cast<std::int64_t>(s.height)) {
      return monitor;
    }
  }
  return all.front();
}

// Shared by maximize and fullscreen, each with its own flag and saved rectangle. Asking for the
// current state does nothing, so a second set_fullscreen(true) cannot overwrite the saved
// rectangle with the filled one. The flag turns on even when there is no monitor to fill.
[[nodiscard]] Result<void> fill_monitor(WindowImpl& w, std::optional<Rect>& saved, bool& flag,
                                        bool on) {
  if (flag == on)
    return {};
  if (on) {
    saved = Rect{w.position, w.size};
    flag = true;
    const auto monitor = monitor_of(w);
    if (monitor)
      apply_geometry(w, monitor->position, monitor->size);
  } else {
    flag = false;
    if (saved)
      apply_geometry(w, saved->position, saved->size);
    saved.reset();
  }
  return {};
}

}  // namespace

const std::string& Window::label() const {
  return impl_->config.label;
}
// The headless window and its webview share one label.
const std::string& Window::webview_label() const {
  return impl_->config.label;
}

// The script is only recorded in evaluated, never run.
Result<void> Window::eval(std::string_view script) const {
  if (auto ok = begin(*impl_, "eval"); !ok)
    return ok;
  impl_->evaluated.emplace_back(script);
  return {};
}

Result<void> Window::set_zoom(double factor) const {
  return store(*impl_, "set_zoom", &WindowImpl::zoom, factor);
}

Result<platform::Url> Window::current_url() const {
  return answer(*impl_, "current_url", impl_->url);
}

Result<void> Window::navigate(const platform::Url& url) const {
  return store(*impl_, "navigate", &WindowImpl::url, url);
}

Result<bool> Window::is_fullscreen() const {
  return answer(*impl_, "is_fullscreen", impl_->fullscreen);
}

Result<void> Window::set_fullscreen(bool fullscreen) const {
  if (auto ok = begin(*impl_, "set_fullscreen"); !ok)
    return ok;
  return fill_monitor(*impl_, impl_->before_fullscreen, impl_->fullscreen, fullscreen);
}

Result<bool> Window::is_always_on_top() const {
  return answer(*impl_, "is_always_on_top", impl_->always_on_top);
}

Result<void> Window::set_always_on_top(bool on_top) const {
  return store(*impl_, "set_always_on_top", &WindowImpl::always_on_top, on_top);
}

Result<bool> Window::is_maximized() const {
  return answer(*impl_, "is_maximized", impl_->maximized);
}

Result<void> Window::maximize() const {
  if (auto ok = begin(*impl_, "maximize"); !ok)
    return ok;
  return fill_monitor(*impl_, impl_->before_maximize, impl_->maximized, true);
}

Result<void> Window::unmaximize() const {
  if (auto ok = begin(*impl_, "unmaximize"); !ok)
    return ok;
  return fill_monitor(*impl_, impl_->before_maximize, impl_->maximized, false);
}

Result<bool> Window::is_minimized() const {
  return answer(*impl_, "is_minimized", impl_->minimized);
}

// Only the flag changes: geometry stays and no event is reported.
Result<void> Window::minimize() const {
  return store(*impl_, "minimize", &WindowImpl::minimized, true);
}

Result<void> Window::unminimize() const {
  return store(*impl_, "unminimize", &WindowImpl::minimized, false);
}

Result<bool> Window::is_visible() const {
  return answer(*impl_, "is_visible", impl_->visible);
}

Result<void> Window::show() const {
  return store(*impl_, "show", &WindowImpl::visible, true);
}

Result<void> Window::hide() const {
  return store(*impl_, "hide", &WindowImpl::visible, false);
}

Result<bool> Window::is_decorated() const {
  return answer(*impl_, "is_decorated", impl_->decorated);
}

Result<void> Window::set_decorations(bool decorated) const {
  return store(*impl_, "set_decorations", &WindowImpl::decorated, decorated);
}

Result<bool> Window::is_resizable() const {
  return answer(*impl_, "is_resizable", impl_->resizable);
}

Result<void> Window::set_resizable(bool resizable) const {
  return store(*impl_, "set_resizable", &WindowImpl::resizable, resizable);
}

Result<bool> Window::is_focused() const {
  return answer(*impl_, "is_focused", impl_->focused);
}

Result<void> Window::set_focus() const {
  if (auto ok = begin(*impl_, "set_focus"); !ok)
    return ok;
  // Clears focus on every window of the app first, so after this call only this window is focused.
  for (const auto& window : App(*impl_->core).windows())
    window.impl()->focused = false;
  impl_->focused = true;
  return {};
}

Result<std::string> Window::title() const {
  return answer(*impl_, "title", impl_->title);
}

Result<void> Window::set_title(std::string_view title) const {
  return store(*impl_, "set_title", &WindowImpl::title, title);
}

// Reads the backend-wide theme, which the last window built with a theme has set.
Result<Theme> Window::theme() const {
  if (auto ok = begin(*impl_, "theme"); !ok)
    return std::unexpected(ok.error());
  return impl_->core->backend->theme;
}

Result<PhysicalSize> Window::inner_size() const {
  return answer(*impl_, "inner_size", impl_->size);
}

// Inner and outer answers are the same values; no frame is modelled.
Result<PhysicalSize> Window::outer_size() const {
  return answer(*impl_, "outer_size", impl_->size);
}

Result<PhysicalPosition> Window::inner_position() const {
  return answer(*impl_, "inner_position", impl_->position);
}

Result<PhysicalPosition> Window::outer_position() const {
  return answer(*impl_, "outer_position", impl_->position);
}

Result<double> Window::scale_factor() const {
  return answer(*impl_, "scale_factor", impl_->scale_factor);
}

Result<void> Window::set_size(PhysicalSize inner) const {
  if (auto ok = begin(*impl_, "set_size"); !ok)
    return ok;
  // The request is clamped before it is applied, so a size below the minimum reports the clamped
  // size.
  apply_geometry(*impl_, std::nullopt, clamp_to_min(*impl_, inner));
  return {};
}

Result<void> Window::set_position(PhysicalPosition outer) const {
  if (auto ok = begin(*impl_, "set_position"); !ok)
    return ok;
  apply_geometry(*impl_, outer, std::nullopt);
  return {};
}

Result<void> Window::set_min_size(std::optional<PhysicalSize> inner) const {
  if (auto ok = begin(*impl_, "set_min_size"); !ok)
    return ok;
  // A new minimum grows the current size at once if it is smaller, reporting Resized; nullopt
  // removes the minimum and leaves the size.
  impl_->min_size = inner;
  apply_geometry(*impl_, std::nullopt, clamp_to_min(*impl_, impl_->size));
  return {};
}

Result<std::optional<Monitor>> Window::current_monitor() const {
  return answer(*impl_, "current_monitor", monitor_of(*impl_));
}

// The primary monitor is the first in the list.
Result<std::optional<Monitor>> Window::primary_monitor() const {
  const auto all = headless::monitors();
  return answer(*impl_, "primary_monitor",
                all.empty() ? std::optional<Monitor>() : std::optional<Monitor>(all.front()));
}

Result<std::vector<Monitor>> Window::available_monitors() const {
  return answer(*impl_, "available_monitors", headless::monitors());
}

Result<void> Window::close() const {
  if (auto ok = begin(*impl_, "close"); !ok)
    return ok;
  App app(*impl_->core);
  // The close path decides whether the window is destroyed.
  return detail::close_window(app, *this);
}

Result<void> Window::destroy() const {
  if (auto ok = begin(*impl_, "destroy"); !ok)
    return ok;
  App app(*impl_->core);
  // Facilities are told before core is cleared, because the App is built from core; once cleared,
  // every later operation fails in begin.
  detail::window_destroyed(app, *this);
  impl_->core = nullptr;
  return {};
}

}  // namespace korvane::shell

namespace korvane::shell::detail {

// An injected "build_window" failure stops the build before any state is touched.
Result<std::shared_ptr<WindowImpl>> create_window_impl(App& app, const WindowConfig& config) {
  if (auto error = headless::injected_failure("build_window"))
    return std::unexpected(*error);
  auto& core = app.core();
  auto impl = std::make_shared<WindowImpl>();
  impl->core = &core;
  impl->config = config;
  impl->title = config.title;
  impl->visible = config.visible;
  impl->decorated = config.decorated;
  impl->resizable = config.resizable;
  if (const auto* remote = std::get_if<RemoteUrl>(&config.url)) {
    impl->url = remote->url;
  } else {
    // An app URL's path is resolved against LOCAL_PAGE_ADDRESS; a path that does not parse fails
    // the build.
    auto local = platform::parse_url(std::get<AppUrl>(config.url).path, LOCAL_PAGE_ADDRESS);
    if (!local)
      return fail(fmt::format("not a page address: {}", local.error().message));
    impl->url = std::move(*local);
  }
  const auto all = headless::monitors();
  // The first monitor's scale applies, or 1.0 when there are no monitors.
  impl->scale_factor = all.empty() ? 1.0 : all.front().scale_factor;
  // Logical sizes are scaled and rounded: 800x600 at a scale of 2.0 becomes 1600x1200.
  const auto physical = [&](LogicalSize size) {
    return PhysicalSize{static_cast<std::uint32_t>(std::lround(size.width * impl->scale_factor)),
                        static_cast<std::uint32_t>(std::lround(size.height * impl->scale_factor))};
  };
  if (config.min_inner_size)
    impl->min_size = physical(*config.min_inner_size);
  // The minimum is set first so the initial size is already clamped to it.
  impl->size = clamp_to_min(*impl, physical(config.inner_size));
  if (config.position) {
    impl->position = *config.position;
  } else if (!all.empty()) {
    const auto& m = all.front();
    // Centred on the first monitor with signed arithmetic, so a window larger than the monitor
    // gets a negative offset: 1600x1200 on 1920x1080 gives (160, -60). With no position and no
    // monitors, the position keeps its default.
    impl->position = {m.position.x + (static_cast<std::int32_t>(m.size.width) -
                                      static_cast<std::int32_t>(impl->size.width)) /
                                         2,
                      m.position.y + (static_cast<std::int32_t>(m.size.height) -
                                      static_cast<std::int32_t>(impl->size.height)) /
                                         2};
  }
  impl->document_start_scripts =
      detail::document_start_scripts(core, config, headless::POST_FUNCTION);
  // This sets the theme for the whole application, not only this window.
  if (config.theme)
    core.backend->theme = *config.theme;
  return impl;
}

// A headless window has nothing to load and is as visible as it was built.
void load_window_impl(WindowImpl&) {}
void present_window_impl(WindowImpl&) {}

}  // namespace korvane::shell::detail
