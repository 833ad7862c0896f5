// The application handle that hooks and facilities receive. It reaches the
// windows, the application-wide menu bar, monitors, the clipboard, the
// per-user configuration directory and the built-in context.
//
// Threads: the shell starts no threads of its own. It runs its event loop on
// the thread that calls `Builder::run` (the main thread), and from that loop
// it calls everything it calls, one call at a time: the set-up hook, the
// menu-event hooks, every facility hook and every page-bridge command. `App`
// and `Window` are used on that thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/error.h"
#include "shell/geometry.h"
#include "shell/menu.h"
#include "shell/window.h"

namespace korvane::context {
struct AppContext;
}

namespace korvane::shell {

namespace detail {
struct Core;
}

class App {
 public:
  explicit App(detail::Core& core) : core_(&core) {}

  std::optional<Window> get_window(std::string_view label) const;
  std::vector<Window> windows() const;  // in creation order

  // Installs the menu bar for the whole application and hands back the one
  // it replaces (the shell's default menu bar the first time).
  [[nodiscard]] Result<std::optional<MenuBar>> set_menu(MenuBar bar);
  // The installed menu bar, check marks as they are now.
  std::optional<MenuBar> menu() const;

  [[nodiscard]] Result<std::vector<Monitor>> available_monitors() const;
  [[nodiscard]] Result<std::optional<Monitor>> primary_monitor() const;

  // Asks the event loop to end; the facilities then see RunEvent::Exit and
  // the process ends with status 0.
  void exit();

  // The per-user application-configuration directory: see shell/paths.h.
  [[nodiscard]] Result<std::filesystem::path> app_config_dir() const;

  // The system clipboard, as plain text. Use it through the clipboard facility.
  [[nodiscard]] Result<void> write_clipboard_text(std::string_view text);
  [[nodiscard]] Result<std::string> read_clipboard_text() const;

  const context::AppContext& context() const;

  detail::Core& core() const { return *core_; }

 private:
  detail::Core* core_;
};

}  // namespace korvane::shell
