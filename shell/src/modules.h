// The shell's own page-bridge modules: app, event, image, menu, path,
// resources, webview and window (no tray).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/facility.h"

namespace korvane::shell::detail {

std::vector<std::pair<std::string, CommandTable>> builtin_modules();

}  // namespace korvane::shell::detail
