// The backend's own page scripts, compiled in from shell/gtk/scripts.
#pragma once

#include <string_view>

namespace korvane::shell::gtk {

// In the page's world: the `post` function of the page-bridge prelude.
extern const std::string_view bridge_post_script;
// In the isolated world of every frame: posts calls to the ipc scheme.
extern const std::string_view bridge_transport_script;
// In the isolated world of the top frame: Space and the arrows for the menu.
extern const std::string_view page_keys_script;

// The isolated world both run in, and its message channel for page keys.
inline constexpr const char* ISOLATED_WORLD = "korvane";
inline constexpr const char* PAGE_KEY_CHANNEL = "korvaneKey";

}  // namespace korvane::shell::gtk
