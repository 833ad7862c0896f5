// The application's menu bar, made from the rows of the menu table
// (handlers/commands.h): View, Playback (with the nested "Playback Speed")
// and Navigation, 23 commands in all. Each command item carries the
// identifier that `handlers::handle_menu_event` dispatches on.
#pragma once

#include "shell/error.h"
#include "shell/menu.h"

namespace korvane {

// Builds the menu bar on the shell's menu facility. The first failure ends
// the build with that error.
[[nodiscard]] shell::Result<shell::MenuBar> build_menu(shell::App& app);

}  // namespace korvane
