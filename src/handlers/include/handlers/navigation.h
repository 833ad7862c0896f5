// Navigation commands: history, reload, home, the site's search box and
// copying the current address. Failures are logged at error level with the
// target `korvane::handlers::navigation`.
#pragma once

#include "shell/app.h"
#include "shell/window.h"

namespace korvane::handlers::navigation {

void go_back(const shell::Window& window);
void go_forward(const shell::Window& window);
void reload_page(const shell::Window& window);
void go_home(const shell::Window& window);
void focus_search(const shell::Window& window);
void copy_current_url(shell::App& app, const shell::Window& window);

}  // namespace korvane::handlers::navigation
