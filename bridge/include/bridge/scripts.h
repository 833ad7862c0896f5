// The page-bridge scripts, compiled in. In the order they go into a page:
// the shell's core script defines window.__WEBSHELL__, then the clipboard
// and window-state facilities' scripts, which each facility brings as its
// `bridge_script`, add their modules to it. The context carries these three.
#pragma once

#include <string_view>

namespace korvane::bridge {

extern const std::string_view core_script;
extern const std::string_view clipboard_script;
extern const std::string_view window_state_script;

// The shell's first script in every page, with the placeholders
// __WEBSHELL_POST__, __WEBSHELL_KEY__, __WEBSHELL_WINDOW_LABEL__ and
// __WEBSHELL_WEBVIEW_LABEL__ to fill in.
extern const std::string_view prelude_template;

}  // namespace korvane::bridge
