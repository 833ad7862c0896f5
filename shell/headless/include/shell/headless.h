// Test control of the headless backend (link `korvane_shell_headless`).
// The headless backend keeps everything in memory and is deterministic: no
// display, no threads; every operation takes effect at once. A window that
// is moved or resized reports Moved / Resized synchronously, from inside the
// call that changed it, when the value really changed. Maximize and
// fullscreen take the monitor's rectangle and give the old one back when
// they end. A new window gets the builder's position, or is centred on the
// primary monitor; its scale factor is the primary monitor's. Outer and inner
// geometry are the same (no frame).
//
//   auto session = shell::headless::start(std::move(builder), build_context());
//   shell::App& app = session->app();
//   shell::headless::activate_menu_item(app, "zoom_in");
//   auto window = app.get_window("main");
//   EXPECT_EQ(shell::headless::zoom(*window), 1.1);
//   shell::headless::request_close(*window);  // the last window: the loop ends
//   EXPECT_FALSE(session->running());
//
// `Builder::run` drives the same backend as a program: it reads
//   KORVANE_HEADLESS_MONITORS  "x,y,width,height[,scale];…" (default one
//                              1920x1080 monitor at 0,0, scale 1)
//   KORVANE_HEADLESS_FAIL      "operation[=message],…": injected failures
//   KORVANE_HEADLESS_SCRIPT    commands separated by ";" or new lines, run
//                              after the set-up hook, in order:
//     menu ID | close LABEL | move LABEL X Y | resize LABEL W H |
//     maximize LABEL | minimize LABEL | fullscreen LABEL 0|1 |
//     navigate LABEL URL | invoke LABEL FRAME_URL COMMAND [JSON_ARGS] |
//     print LABEL | clipboard | exit
//   `print` writes the window's state as one JSON line to standard output,
//   `invoke` the reply (or "no reply"), `clipboard` the clipboard text.
// When the script is done (or absent) and windows remain, the loop ends as
// if `exit` had been asked; then the facilities see Exit and the process
// exits with status 0.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.h"
#include "shell/bridge.h"
#include "shell/builder.h"
#include "shell/geometry.h"
#include "shell/window.h"

namespace korvane::shell::headless {

// A built application whose loop the test drives. Destroying a running
// session ends its loop first (facilities see Exit).
class Session {
 public:
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  App& app();
  // False once the loop has ended: last window destroyed or exit asked.
  bool running() const;
  // Ends the loop now if exit was asked (otherwise nothing happens);
  // the facilities see Exit once.
  void step();

  struct State;
  explicit Session(std::unique_ptr<State> state);

 private:
  std::unique_ptr<State> state_;
};

// Builds the application like `Builder::run` and runs the set-up hook, but
// returns instead of blocking. A build failure or a failing set-up hook is
// returned (where `run` would exit or abort).
[[nodiscard]] Result<std::unique_ptr<Session>> start(Builder&& builder,
                                                     context::AppContext&& context);

// Monitors that the next session starts with (the running one too).
void set_monitors(std::vector<Monitor> monitors);

// Injected failures: every call of `operation` fails with `message` until
// cleared. The operations are named like the calls: "eval", "set_zoom",
// "current_url", "is_fullscreen", "set_fullscreen", "is_always_on_top",
// "set_always_on_top", "is_maximized", "maximize", "unmaximize",
// "is_minimized", "minimize", "unminimize", "is_visible", "show", "hide",
// "is_decorated", "set_decorations", "is_resizable", "set_resizable",
// "is_focused", "set_focus", "title", "set_title", "theme", "navigate",
// "set_min_size", "inner_size", "outer_size", "inner_position",
// "outer_position", "scale_factor", "set_size", "set_position",
// "available_monitors", "current_monitor",
// "primary_monitor", "build_window", "set_menu", "create_menu_entry",
// "write_clipboard_text", "read_clipboard_text", "close", "destroy",
// "create_event_loop".
void inject_failure(std::string_view operation, std::string message);
void clear_failures();

// What a window manager or the user does.
void request_close(const Window& window);
void user_move(const Window& window, PhysicalPosition outer);
void user_resize(const Window& window, PhysicalSize inner);
bool activate_menu_item(App& app, std::string_view id);

// What happened in a window.
std::vector<std::string> evaluated_scripts(const Window& window);
std::vector<InitializationScript> document_start_scripts(const Window& window);
double zoom(const Window& window);
std::optional<PhysicalSize> min_size(const Window& window);
// Window operations in call order, by operation name ("set_position"...),
// failed ones included.
std::vector<std::string> call_log(const Window& window);
void clear_call_log(const Window& window);
nlohmann::json describe(const Window& window);  // the `print` line

std::string clipboard_text();
void set_clipboard_text(std::string text);

// A page-bridge call from a frame of the web view `webview_label` in the
// window `window_label`, carrying the process's key unless `key` is given.
std::optional<BridgeReply> invoke(App& app, std::string_view frame_url,
                                  std::string_view window_label, std::string_view webview_label,
                                  std::string_view command,
                                  nlohmann::json args = nlohmann::json::object(),
                                  std::optional<std::string> key = std::nullopt);
const BridgeKey& bridge_key(App& app);

}  // namespace korvane::shell::headless
