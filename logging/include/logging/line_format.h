// The layout of one log line:
//   "[2026-12-14T13:18:28Z INFO  korvane] message\n"
// with continuation lines of the message indented by 4 spaces, and the
// brackets and level coloured for LogStyle::Always.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "logging/level.h"
#include "logging/style.h"

namespace korvane::logging {

// Appends everything before the message: "[", the UTC time stamp, the level
// in a field of 5, the target (when not empty; without escape sequences
// unless the style is Always), "] ".
void append_prefix(std::string& line, LogStyle style, std::time_t time, LogLevel level,
                   std::string_view target);

// Ends a line whose message starts at `message_start`: removes escape
// sequences from it unless the style is Always, indents its continuation
// lines and appends the line terminator.
void finish_line(std::string& line, LogStyle style, std::size_t message_start);

}  // namespace korvane::logging
