// Whether log lines are coloured: from the style variable, and when that says
// nothing, from the usual colour variables and whether standard error is a
// terminal.
#pragma once

#include <optional>
#include <string>

#include "logging/environment.h"

namespace korvane::logging {

enum class LogStyle { Auto, Always, Never };

// Exactly "always" or "never"; anything else, or no value, is Auto.
LogStyle parse_style(const std::optional<std::string>& value);

// Decides Auto once for standard error: Always or Never.
LogStyle resolve_auto_style(const Environment& environment, bool stderr_is_terminal);

}  // namespace korvane::logging
