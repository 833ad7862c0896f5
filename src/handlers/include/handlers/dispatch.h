// The menu-event handler: finds the window `main` and carries out the command
// whose row in the menu table (handlers/commands.h) carries the event's
// identifier; any other identifier does nothing. Failures are logged or
// dropped, never shown.
#pragma once

#include "shell/app.h"
#include "shell/menu.h"

namespace korvane::handlers {

void handle_menu_event(shell::App& app, const shell::MenuEvent& event);

}  // namespace korvane::handlers
