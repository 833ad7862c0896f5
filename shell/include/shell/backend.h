// For backends only (shell/headless, shell/gtk): the portable core a backend
// drives, and what a backend supplies. Application code never includes this.
//
// A backend is a static library that links `korvane_shell` and defines, for
// the one program it is linked into:
//   - `struct detail::WindowImpl` and `struct detail::Backend`;
//   - every member of `Window`, `WindowBuilder::build`, `Builder::run`;
//   - the App members `get_window`, `windows`, `set_menu`,
//     `available_monitors`, `primary_monitor`, `exit`,
//     `write_clipboard_text`, `read_clipboard_text`;
//   - `detail::on_menu_create`.
// The core defines everything else and calls back into the backend only
// through these. The backend calls the core as follows, on the main thread:
//   1. `build_core` with the builder's assembly and the context (its error is
//      what `Builder::run` returns), then create the event loop (a failure is
//      returned too), then `App::set_menu(default_menu_bar(app))`, then
//      `setup_facilities` (returned on failure).
//   2. When the loop is ready: `run_setup_hook`; a failure is fatal
//      (`logging::fatal` with the error's text). Then `notify_run_event(Ready)`.
//   3. For every window it creates: `notify_window_ready` after the window
//      exists; `notify_window_event` for CloseRequested, Moved, Resized and
//      Destroyed; a close request destroys the window after the facilities
//      have seen it.
//   4. For every menu activation: `activate_menu_item` (flips a check item's
//      mark in the model, then calls the hooks).
//   5. For every page-bridge message: `parse_bridge_message`, fill in the
//      caller, `handle_bridge_call`, send `encode_bridge_reply` back if any.
//      A backend that gets the arguments apart from the rest of the call
//      passes `handle_bridge_call` a reader of them instead, so that a
//      refused call is never read.
//   6. Every document gets `document_start_scripts` at document start.
//   7. When the last window is destroyed or `App::exit` was called, the loop
//      ends: `notify_run_event(Exit)` (delivered once), then exit status 0.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.h"
#include "shell/builder.h"
#include "shell/facility.h"
#include "shell/menu.h"
#include "shell/window.h"

namespace korvane::shell::detail {

struct Backend;  // each backend defines it

struct Core {
  Assembly assembly;
  std::unique_ptr<context::AppContext> context;
  // Page-bridge modules by name: the facilities' and the shell's own.
  std::map<std::string, CommandTable, std::less<>> modules;
  std::optional<MenuBar> menu;
  std::uint64_t next_menu_id = 1;
  std::mutex access_lock;  // held for the length of one access check
  bool exit_sent = false;
  Backend* backend = nullptr;

  Core();
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
};

Result<std::unique_ptr<Core>> build_core(Assembly&& assembly, context::AppContext&& context);

// The menu bar the shell installs before the set-up hook replaces it: one
// submenu named after the product with a "Quit" item that ends the loop.
MenuBar default_menu_bar(App& app);

Result<void> setup_facilities(App& app);
Result<void> run_setup_hook(App& app);
void notify_window_ready(App& app, const Window& window);
void notify_window_event(App& app, const Window& window, const WindowEvent& event);
// Exit reaches the facilities once, however often it is called.
void notify_run_event(App& app, RunEvent event);

// Reports an activation of the item `id` of the installed menu bar. False
// when no item or check item has that identifier (separators, submenus).
bool activate_menu_item(App& app, std::string_view id);

// The scripts for the start of every document of a window, in order: the
// bridge prelude over `post`, the page-bridge scripts (all frames), then the
// window's initialization scripts.
std::vector<InitializationScript> document_start_scripts(const Core& core,
                                                         const WindowConfig& config,
                                                         std::string_view post);

// Supplied by the backend: called before every menu entry is created.
Result<void> on_menu_create(App& app);

}  // namespace korvane::shell::detail
