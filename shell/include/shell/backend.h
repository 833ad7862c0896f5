// For backends only (shell/headless, shell/gtk): the portable core and the
// primitives a backend supplies. Application code never includes this.
//
// The core carries out the whole start-up protocol and keeps the window
// registry; a backend is a static library that links `korvane_shell` and
// supplies, for the one program it is linked into:
//   - `struct detail::WindowImpl` and `struct detail::Backend`;
//   - every member of `Window`;
//   - the App members `set_menu`, `available_monitors`, `primary_monitor`,
//     `write_clipboard_text`, `read_clipboard_text`;
//   - the `*_impl` primitives below and `detail::on_menu_create`.
//
// `Builder::run`, on the main thread:
//   1. `prepare_process_impl`; the core from the builder's assembly and the
//      context (facility names checked, page-bridge modules gathered);
//      `create_event_loop_impl`; `App::set_menu` with the default menu bar
//      (one submenu named after the product, with "Quit"); the facilities'
//      set-up. The first failure is what `Builder::run` returns.
//   2. `run_event_loop_impl`, unless exit was asked already. Once its loop
//      is ready the backend calls `loop_ready`: the set-up hook (its failure
//      is fatal), then RunEvent::Ready.
//   3. `WindowBuilder::build` checks the label, has `create_window_impl`
//      make the window hidden, registers it, starts its load
//      (`load_window_impl`), tells the facilities (`window_ready`) and shows
//      it (`present_window_impl`) when it is visible and still open.
//   4. The backend reports Moved and Resized with `notify_window_event`, a
//      close request (the user's or `Window::close`) with `close_window`
//      (CloseRequested, then `Window::destroy` while the window is still
//      open), and every window that is gone with `window_destroyed`
//      (unregistered, Destroyed; the last one ends the loop).
//   5. Menu activations go to `activate_menu_item` (flips a check item's
//      mark in the model, then calls the hooks).
//   6. Page-bridge messages: `parse_bridge_message`, fill in the caller,
//      `handle_bridge_call`, send `encode_bridge_reply` back if any. A
//      backend that gets the arguments apart from the rest of the call
//      passes `handle_bridge_call` a reader of them instead, so that a
//      refused call is never read. Every document gets
//      `document_start_scripts` at document start.
//   7. `App::exit` asks the loop to end (`quit_event_loop_impl`). When
//      `run_event_loop_impl` returns, the facilities see RunEvent::Exit
//      (`leave_loop`, delivered once) and the process exits with status 0.
// A backend that drives a loop of its own (the headless test sessions)
// takes the same steps with `start_app`, `enter_loop` and `leave_loop`.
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
  // Open windows in creation order.
  std::vector<std::shared_ptr<WindowImpl>> windows;
  bool exit_requested = false;  // App::exit was asked, or the last window went
  bool loop_ended = false;      // Exit was delivered, or the set-up hook failed
  // The backend's own process-wide state, made by `create_event_loop_impl`.
  std::shared_ptr<Backend> backend;

  Core();
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
};

// Step 1 without `prepare_process_impl`: the first failure is returned.
[[nodiscard]] Result<std::unique_ptr<Core>> start_app(Assembly&& assembly,
                                                      context::AppContext&& context);

// The loop is ready: the set-up hook, then Ready. A failing hook is
// returned before Ready, and the loop then counts as ended, without Exit.
[[nodiscard]] Result<void> enter_loop(App& app);
// `enter_loop` for `run_event_loop_impl`: a failing set-up hook is fatal.
void loop_ready(App& app);
// The loop has ended: Exit reaches the facilities once, however often it is
// called.
void leave_loop(App& app);

// The registered window whose record is `impl`, or null once it is gone.
std::shared_ptr<WindowImpl> find_window(const Core& core, const WindowImpl* impl);
void notify_window_event(App& app, const Window& window, const WindowEvent& event);
// A close request: CloseRequested, then `Window::destroy` while the window
// is still open.
[[nodiscard]] Result<void> close_window(App& app, const Window& window);
// The window is gone: it leaves the registry, the facilities see Destroyed,
// and when it was the last one the loop ends.
void window_destroyed(App& app, const Window& window);

// Reports an activation of the item `id` of the installed menu bar. False
// when no item or check item has that identifier (separators, submenus).
bool activate_menu_item(App& app, std::string_view id);

// The scripts for the start of every document of a window, in order: the
// bridge prelude over `post`, the page-bridge scripts (all frames), then the
// window's initialization scripts.
std::vector<InitializationScript> document_start_scripts(const Core& core,
                                                         const WindowConfig& config,
                                                         std::string_view post);

// Supplied by the backend, called by the core only.
//
// First of all in `Builder::run`: the backend's process-wide settings.
void prepare_process_impl();
// Creates the event loop and `core.backend`.
[[nodiscard]] Result<void> create_event_loop_impl(Core& core);
// Runs the loop until it is asked to end; calls `loop_ready` once it runs.
void run_event_loop_impl(Core& core);
// Asks a running loop to end after the current event; nothing without one.
void quit_event_loop_impl(Core& core);
// Makes a window and its web view from `config`, not yet shown or loading.
[[nodiscard]] Result<std::shared_ptr<WindowImpl>> create_window_impl(App& app,
                                                                     const WindowConfig& config);
// Starts loading the start address of a registered window.
void load_window_impl(WindowImpl& impl);
// Shows a new window that its settings make visible.
void present_window_impl(WindowImpl& impl);
// Called before every menu entry is created.
[[nodiscard]] Result<void> on_menu_create(App& app);

}  // namespace korvane::shell::detail
