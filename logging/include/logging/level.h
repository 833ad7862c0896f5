// Severity levels of log records and level filters, with their names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane::logging {

// A record's severity; as a threshold, Off passes nothing and Trace everything.
enum class LogLevel : std::uint8_t { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// True when a record at `level` passes the threshold `filter`.
constexpr bool passes(LogLevel level, LogLevel filter) {
  return static_cast<std::uint8_t>(level) <= static_cast<std::uint8_t>(filter);
}

// "OFF", "ERROR", "WARN", "INFO", "DEBUG" or "TRACE".
std::string_view level_name(LogLevel level);

// The level a name stands for, ASCII letters compared without regard to case.
std::optional<LogLevel> parse_level(std::string_view name);

}  // namespace korvane::logging
