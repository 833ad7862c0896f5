// Windows, each with one web view of the same label. `WindowBuilder` collects
// the settings and `build` creates the window and starts loading its start
// address; `Window` is a cheap, copyable handle to a window the shell owns.
// Every operation returns a result; an operation on a window that has been
// destroyed fails with "window `{label}` is closed".
//
//   auto url = platform::parse_url("https://www.youtube.com");
//   auto window = shell::WindowBuilder(app, "main", shell::RemoteUrl{*url})
//                     .title("YouTube")
//                     .inner_size({1280, 720})
//                     .theme(shell::Theme::Dark)
//                     .initialization_script(THEME_SCRIPT)
//                     .build();
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/url.h"
#include "shell/error.h"
#include "shell/geometry.h"

namespace korvane::shell {

class App;

namespace detail {
struct WindowImpl;  // each backend defines it
}

// Where a web view starts: an address on the network, or a path of the
// embedded assets, served under `LOCAL_PAGE_ADDRESS`.
struct RemoteUrl {
  platform::Url url;
};
struct AppUrl {
  std::string path = "index.html";
};
using WebviewUrl = std::variant<RemoteUrl, AppUrl>;

// The address from which the shell serves its embedded pages, on every backend.
inline constexpr std::string_view LOCAL_PAGE_ADDRESS = "korvane://localhost/";

struct InitializationScript {
  std::string text;
  bool main_frame_only = true;
  friend bool operator==(const InitializationScript&, const InitializationScript&) = default;
};

// A window's settings as the builder collected them.
struct WindowConfig {
  std::string label;
  WebviewUrl url;
  std::string title;
  LogicalSize inner_size{800, 600};
  std::optional<LogicalSize> min_inner_size;
  std::optional<PhysicalPosition> position;  // the shell places the window when absent
  std::optional<Theme> theme;
  bool visible = true;
  bool resizable = true;
  bool decorated = true;
  // Injected at the start of every document, in this order, after the
  // page-bridge scripts.
  std::vector<InitializationScript> initialization_scripts;
};

class Window {
 public:
  explicit Window(std::shared_ptr<detail::WindowImpl> impl) : impl_(std::move(impl)) {}

  const std::string& label() const;
  const std::string& webview_label() const;

  // The web view.
  [[nodiscard]] Result<void> eval(std::string_view script) const;  // does not wait for the script
  [[nodiscard]] Result<void> set_zoom(double factor) const;        // 1.0 is 100 %
  [[nodiscard]] Result<platform::Url> current_url() const;         // the main frame's address
  [[nodiscard]] Result<void> navigate(const platform::Url& url) const;

  // State.
  [[nodiscard]] Result<bool> is_fullscreen() const;
  [[nodiscard]] Result<void> set_fullscreen(bool fullscreen) const;
  [[nodiscard]] Result<bool> is_always_on_top() const;
  [[nodiscard]] Result<void> set_always_on_top(bool on_top) const;
  [[nodiscard]] Result<bool> is_maximized() const;
  [[nodiscard]] Result<void> maximize() const;
  [[nodiscard]] Result<void> unmaximize() const;
  [[nodiscard]] Result<bool> is_minimized() const;
  [[nodiscard]] Result<void> minimize() const;
  [[nodiscard]] Result<void> unminimize() const;
  [[nodiscard]] Result<bool> is_visible() const;
  [[nodiscard]] Result<void> show() const;
  [[nodiscard]] Result<void> hide() const;
  [[nodiscard]] Result<bool> is_decorated() const;
  [[nodiscard]] Result<void> set_decorations(bool decorated) const;
  [[nodiscard]] Result<bool> is_resizable() const;
  [[nodiscard]] Result<void> set_resizable(bool resizable) const;
  [[nodiscard]] Result<bool> is_focused() const;
  [[nodiscard]] Result<void> set_focus() const;
  [[nodiscard]] Result<std::string> title() const;
  [[nodiscard]] Result<void> set_title(std::string_view title) const;
  // The application's theme: a window built with a theme sets it for every
  // window and menu of the process.
  [[nodiscard]] Result<Theme> theme() const;

  // Geometry, in physical pixels. Setting a different position or size makes
  // the window report a Moved or Resized event, as a window manager would.
  [[nodiscard]] Result<PhysicalSize> inner_size() const;
  [[nodiscard]] Result<PhysicalSize> outer_size() const;
  [[nodiscard]] Result<PhysicalPosition> inner_position() const;
  [[nodiscard]] Result<PhysicalPosition> outer_position() const;
  [[nodiscard]] Result<double> scale_factor() const;
  [[nodiscard]] Result<void> set_size(PhysicalSize inner) const;
  [[nodiscard]] Result<void> set_position(PhysicalPosition outer) const;
  [[nodiscard]] Result<void> set_min_size(std::optional<PhysicalSize> inner) const;

  // Monitors.
  [[nodiscard]] Result<std::optional<Monitor>> current_monitor() const;
  [[nodiscard]] Result<std::optional<Monitor>> primary_monitor() const;
  [[nodiscard]] Result<std::vector<Monitor>> available_monitors() const;

  // Closing: `close` asks (facilities see CloseRequested, then the window is
  // destroyed); `destroy` destroys at once. Both report Destroyed.
  [[nodiscard]] Result<void> close() const;
  [[nodiscard]] Result<void> destroy() const;

  const std::shared_ptr<detail::WindowImpl>& impl() const { return impl_; }

 private:
  std::shared_ptr<detail::WindowImpl> impl_;
};

class WindowBuilder {
 public:
  WindowBuilder(App& app, std::string label, WebviewUrl url);

  WindowBuilder& title(std::string title);
  WindowBuilder& inner_size(LogicalSize size);
  WindowBuilder& min_inner_size(LogicalSize size);
  WindowBuilder& position(PhysicalPosition position);
  WindowBuilder& theme(Theme theme);
  WindowBuilder& visible(bool visible);
  WindowBuilder& resizable(bool resizable);
  WindowBuilder& decorations(bool decorated);
  WindowBuilder& initialization_script(std::string script, bool main_frame_only = true);

  const WindowConfig& config() const { return config_; }

  // Creates the window and its web view and starts loading. Fails when the
  // label is taken or the backend cannot create it.
  [[nodiscard]] Result<Window> build();

 private:
  App* app_;
  WindowConfig config_;
};

}  // namespace korvane::shell
