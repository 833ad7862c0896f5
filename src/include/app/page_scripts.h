// The two scripts that the main window's web view runs at the start of every
// top-level document (the texts of src/scripts/*.js, compiled in).
//   THEME_SCRIPT       keeps the site's theme cookie in step with the page's
//                      colour-scheme preference;
//   FULLSCREEN_SCRIPT  hands the player's fullscreen button and "F" key to
//                      the native window through the page bridge.
#pragma once

#include <string_view>

namespace korvane {

extern const std::string_view THEME_SCRIPT;
extern const std::string_view FULLSCREEN_SCRIPT;

}  // namespace korvane
