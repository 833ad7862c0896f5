// The headless backend's in-memory state: windows, the loop, and the
// process-wide test settings (monitors, injected failures, clipboard).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/url.h"
#include "shell/backend.h"
#include "shell/builder.h"
#include "shell/geometry.h"
#include "shell/window.h"

namespace korvane::shell::detail {

struct Rect {
  PhysicalPosition position;
  PhysicalSize size;
};

struct WindowImpl {
  Core* core = nullptr;  // null once the window is destroyed or the app is gone
  WindowConfig config;
  std::string title;
  platform::Url url;
  PhysicalPosition position;
  PhysicalSize size;
  std::optional<PhysicalSize> min_size;
  double scale_factor = 1.0;
  bool maximized = false;
  bool minimized = false;
  bool visible = true;
  bool decorated = true;
  bool resizable = true;
  bool fullscreen = false;
  bool always_on_top = false;
  bool focused = false;
  double zoom = 1.0;
  std::optional<Rect> before_maximize;
  std::optional<Rect> before_fullscreen;
  std::vector<InitializationScript> document_start_scripts;
  std::vector<std::string> evaluated;
  std::vector<std::string> calls;
};

struct Backend {
  // A window's theme is the whole application's: the latest one set wins.
  Theme theme = Theme::Light;
};

}  // namespace korvane::shell::detail

namespace korvane::shell::headless {

// Process-wide test settings.
std::vector<Monitor> monitors();
// The injected failure for `operation`, if any.
std::optional<Error> injected_failure(std::string_view operation);

// Ends the loop when exit was asked (by the app, or by the last window's
// going): the facilities see Exit once.
void end_loop_if_due(App& app);

// The expression through which headless pages post page-bridge messages.
inline constexpr std::string_view POST_FUNCTION = "window.__WEBSHELL_HEADLESS_POST__";

}  // namespace korvane::shell::headless
