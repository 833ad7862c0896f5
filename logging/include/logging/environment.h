// Environment look-ups, injectable so that tests need not touch the process's
// own environment.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace korvane::logging {

// The value of a variable, or nothing when it is unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// Reads the process's environment.
std::optional<std::string> process_environment(const char* name);

}  // namespace korvane::logging
