// The logger itself: a filter, a resolved style, a clock and a sink. The
// process installs one with init_logger (log.h); tests build their own with
// build_logger and call it directly.
#pragma once

#include <fmt/format.h>

#include <string_view>

#include "logging/clock.h"
#include "logging/environment.h"
#include "logging/filter.h"
#include "logging/level.h"
#include "logging/sink.h"
#include "logging/style.h"

namespace korvane::logging {

// Names of the environment variables that configure the logger.
inline constexpr const char* kFilterVariable = "KORVANE_LOG";
inline constexpr const char* kStyleVariable = "KORVANE_LOG_STYLE";

struct Logger {
  LogFilter filter;
  LogStyle style;  // Always or Never, never Auto
  Clock clock;
  Sink sink;

  bool enabled(LogLevel level, std::string_view target) const {
    return logging::enabled(filter, level, target);
  }

  // Filters, formats and writes one record. Never fails: a line that cannot
  // be formatted or written is lost.
  void log(LogLevel level, std::string_view target, fmt::string_view format,
           fmt::format_args args) const noexcept;
};

// What build_logger reads and where its output goes.
struct LoggerSetup {
  Environment environment;
  bool stderr_is_terminal;
  Clock clock;
  Sink sink;
};

// Reads the filter (falling back to `default_filter` when the variable is
// unset or not valid UTF-8) and the style, writes one warning line per
// filter error to the sink, and returns the logger.
Logger build_logger(std::string_view default_filter, const LoggerSetup& setup);

}  // namespace korvane::logging
