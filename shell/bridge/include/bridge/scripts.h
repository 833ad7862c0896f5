// The three page-bridge scripts, in the order they go into a page: the core
// script defines window.__WEBSHELL__, the other two add their modules to it.
#pragma once

#include <string_view>

namespace korvane::bridge {

extern const std::string_view core_script;
extern const std::string_view clipboard_script;
extern const std::string_view window_state_script;

}  // namespace korvane::bridge
