// The window registry: the open windows in creation order, the building of
// a new one, and the close and destroy path every backend reports through.
#include <fmt/format.h>

#include <utility>

#include "shell/app.h"
#include "shell/backend.h"
#include "shell/window.h"

namespace korvane::shell {
namespace detail {
namespace {

void notify_window_ready(App& app, const Window& window) {
  for (auto& facility : app.core().assembly.facilities) {
    if (facility.window_ready)
      facility.window_ready(app, window);
  }
}

}  // namespace

std::shared_ptr<WindowImpl> find_window(const Core& core, const WindowImpl* impl) {
  for (const auto& open : core.windows) {
    if (open.get() == impl)
      return open;
  }
  return nullptr;
}

Result<void> close_window(App& app, const Window& window) {
  notify_window_event(app, window, window_event::CloseRequested{});
  if (!find_window(app.core(), window.impl().get()))
    return {};
  return window.destroy();
}

void window_destroyed(App& app, const Window& window) {
  auto& windows = app.core().windows;
  std::erase(windows, window.impl());
  notify_window_event(app, window, window_event::Destroyed{});
  if (windows.empty())
    app.exit();
}

}  // namespace detail

std::optional<Window> App::get_window(std::string_view label) const {
  for (const auto& impl : core_->windows) {
    Window window(impl);
    if (window.label() == label)
      return window;
  }
  return std::nullopt;
}

std::vector<Window> App::windows() const {
  std::vector<Window> all;
  for (const auto& impl : core_->windows)
    all.emplace_back(impl);
  return all;
}

Result<Window> WindowBuilder::build() {
  if (app_->get_window(config_.label)) {
    return fail(fmt::format("a window labelled `{}` already exists", config_.label));
  }
  auto impl = detail::create_window_impl(*app_, config_);
  if (!impl)
    return std::unexpected(impl.error());
  auto& core = app_->core();
  core.windows.push_back(*impl);
  detail::load_window_impl(**impl);
  Window window(*impl);
  detail::notify_window_ready(*app_, window);
  if (config_.visible && detail::find_window(core, impl->get()))
    detail::present_window_impl(**impl);
  return window;
}

}  // namespace korvane::shell
