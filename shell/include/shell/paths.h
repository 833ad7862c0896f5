// The per-user application-configuration directory: $XDG_CONFIG_HOME when it
// is set and absolute, else $HOME/.config (HOME from the environment when set
// and non-empty, else the user database), followed by the bundle identifier.
// Without a home directory it fails.
#pragma once

#include <filesystem>
#include <string_view>

#include "shell/error.h"

namespace korvane::shell {

[[nodiscard]] Result<std::filesystem::path> app_config_dir(std::string_view identifier);

}  // namespace korvane::shell
