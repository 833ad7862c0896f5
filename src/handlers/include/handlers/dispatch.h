// The menu-event handler: finds the window `main` and carries out the command
// named by the event's identifier (one of the 23 of the menu bar; any other
// identifier does nothing). Failures are logged or dropped, never shown.
#pragma once

#include "shell/app.h"
#include "shell/menu.h"

namespace korvane::handlers {

void handle_menu_event(shell::App& app, const shell::MenuEvent& event);

}  // namespace korvane::handlers
