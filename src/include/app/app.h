// The program: `app_main` installs the logger, assembles the application on
// the shell (window-state and clipboard facilities, the set-up hook and the
// menu-event hook), has the built-in context built on a start-up thread and
// runs the shell. `setup_app` builds the menu bar and the window `main`.
//
// Threads: the start-up thread builds the context and ends; everything else
// the program does (the set-up hook, every menu command) runs on the main
// thread, in the shell's event loop (see shell/app.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "shell/app.h"
#include "shell/error.h"
#include "shell/menu.h"

namespace korvane {

// The start-up thread that builds the context.
inline constexpr std::string_view STARTUP_THREAD_NAME = "generated webshell context creation";
inline constexpr std::size_t STARTUP_THREAD_STACK = 8 * 1024 * 1024;

// Never returns: the shell ends the process when its event loop ends
// (status 0), and a failed build ends it with status 1.
[[noreturn]] void app_main();

// The set-up hook, called once when the event loop is ready.
[[nodiscard]] shell::Result<void> setup_app(shell::App& app);

// The menu-event hook: hands the event on to `handlers::handle_menu_event`.
void forward_menu_event(shell::App& app, const shell::MenuEvent& event);

}  // namespace korvane
