// The process's logger: one line on standard error per record that passes
// the filter read from KORVANE_LOG, coloured as KORVANE_LOG_STYLE says.
//
//   korvane::logging::init_logger("info");
//   KV_LOG_INFO("korvane", "Starting {} application", name);
//
// A disabled level costs one comparison: the arguments are not even
// evaluated. Format strings are fmt format strings, checked at compile time.
#pragma once

#include <fmt/format.h>

#include <atomic>
#include <string_view>

#include "logging/level.h"

namespace korvane::logging {

// The most verbose level any directive enables; Off until init_logger runs.
extern std::atomic<LogLevel> MAX_LOG_LEVEL;

// Installs the logger for the whole process, reading KORVANE_LOG (or
// `default_filter` when it is unset or not valid UTF-8) and KORVANE_LOG_STYLE.
// Call once, first thing; a second call ends the process.
void init_logger(std::string_view default_filter);

// Hands one record to the installed logger (filter, format, write); does
// nothing before init_logger.
void log_record(LogLevel level, std::string_view target, fmt::string_view format,
                fmt::format_args args) noexcept;

// Unrecoverable fault: writes `report` as one line on standard error and
// aborts the process at once. Nothing unwinds.
[[noreturn]] void fatal(std::string_view report);

inline bool level_passes(LogLevel level) {
  return passes(level, MAX_LOG_LEVEL.load(std::memory_order_relaxed));
}

namespace detail {

template <typename... Args>
void log(LogLevel level, std::string_view target, fmt::format_string<Args...> format,
         Args&&... args) {
  log_record(level, target, format, fmt::make_format_args(args...));
}

// A format string made ahead, such as a `fmt::format_string<const Error&>`
// parameter, checked for its own argument types, which may differ from the
// call's in const-ness or value category.
template <typename... FormatArgs, typename... Args>
void log(LogLevel level, std::string_view target,
         fmt::basic_format_string<char, FormatArgs...> format, Args&&... args) {
  static_assert(sizeof...(FormatArgs) == sizeof...(Args), "wrong number of log arguments");
  log_record(level, target, format, fmt::make_format_args(args...));
}

}  // namespace detail
}  // namespace korvane::logging

#define KV_LOG(level, target, ...)                                 \
  do {                                                             \
    if (::korvane::logging::level_passes(level)) {                 \
      ::korvane::logging::detail::log(level, target, __VA_ARGS__); \
    }                                                              \
  } while (false)

#define KV_LOG_ERROR(target, ...) KV_LOG(::korvane::logging::LogLevel::Error, target, __VA_ARGS__)
#define KV_LOG_WARN(target, ...) KV_LOG(::korvane::logging::LogLevel::Warn, target, __VA_ARGS__)
#define KV_LOG_INFO(target, ...) KV_LOG(::korvane::logging::LogLevel::Info, target, __VA_ARGS__)
#define KV_LOG_DEBUG(target, ...) KV_LOG(::korvane::logging::LogLevel::Debug, target, __VA_ARGS__)
#define KV_LOG_TRACE(target, ...) KV_LOG(::korvane::logging::LogLevel::Trace, target, __VA_ARGS__)
