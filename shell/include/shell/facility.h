// Facilities: named extensions of the shell (the window-state facility, the
// clipboard facility). A facility is a plain record of optional hooks, a
// table of page-bridge commands and its page script; the shell keeps
// facilities in registration order and calls each hook in that order, on the
// main thread (shell/app.h):
//
//   setup         once, when the application is built, before any window
//   window_ready  for every window the shell creates, right after creation
//   window_event  for every event of every window (CloseRequested, Moved...)
//   run_event     Ready once the loop runs; Exit once when the loop has ended
//   commands      page-bridge commands "plugin:<name>|<command>", run when the
//                 access check lets the call through
//   bridge_script the facility's own page script, which adds its module to
//                 the global page-bridge object
//
//   shell::Facility f{.name = "window-state"};
//   f.run_event = [](shell::App& app, const shell::RunEvent& e) { ... };
//   f.commands["filename"] = [](const shell::Invocation&) -> shell::Result<nlohmann::json> {
//     return ".window-state.json";
//   };
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/error.h"
#include "shell/geometry.h"
#include "shell/window.h"

namespace korvane::context {
struct CommandGrant;
}

namespace korvane::shell {

class App;

namespace window_event {
struct CloseRequested {};
struct Moved {
  PhysicalPosition position;  // the new outer position
};
struct Resized {
  PhysicalSize size;  // the new inner size
};
struct Destroyed {};
}  // namespace window_event

using WindowEvent = std::variant<window_event::CloseRequested, window_event::Moved,
                                 window_event::Resized, window_event::Destroyed>;

enum class RunEvent { Ready, Exit };

// One page-bridge call as a command handler sees it, after the access check.
struct Invocation {
  App& app;
  Window window;               // the window whose web view made the call
  std::string webview_label;   // the calling web view
  std::string command;         // the name after the "|"
  const nlohmann::json& args;  // the call's arguments (an object, possibly empty)
  // Copies of the allowed-command entries that matched the call.
  const std::vector<context::CommandGrant>& grants;
};

// Success is any JSON value (null for "nothing"); an error's text goes back
// to the page as the rejection of the call.
using CommandHandler = std::function<Result<nlohmann::json>(const Invocation&)>;
using CommandTable = std::map<std::string, CommandHandler, std::less<>>;

struct Facility {
  std::string name{};
  std::function<Result<void>(App&)> setup{};
  std::function<void(App&, const Window&)> window_ready{};
  std::function<void(App&, const Window&, const WindowEvent&)> window_event{};
  std::function<void(App&, RunEvent)> run_event{};
  CommandTable commands{};
  // With the global page bridge switched on, pages get the context's bridge
  // scripts when the context carries them, and otherwise the shell's core
  // script followed by each facility's own, in registration order.
  std::optional<std::string_view> bridge_script{};
};

}  // namespace korvane::shell
