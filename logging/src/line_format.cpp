#include "logging/line_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "logging/ansi_strip.h"

namespace korvane::logging {
namespace {

constexpr std::string_view kReset = "\x1B[0m";
constexpr std::string_view kBracketColour = "\x1B[90m";
constexpr std::array<std::string_view, 6> kLevelColours = {
    "", "\x1B[1m\x1B[31m", "\x1B[33m", "\x1B[32m", "\x1B[34m", "\x1B[36m"};
constexpr std::string_view kIndent = "    ";

void append_bracket(std::string& line, LogStyle style, char bracket) {
  if (style == LogStyle::Always) {
    line += kBracketColour;
    line += bracket;
    line += kReset;
  } else {
    line += bracket;
  }
}

}  // namespace

void append_prefix(std::string& line, LogStyle style, std::time_t time, LogLevel level,
                   std::string_view target) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  append_bracket(line, style, '[');
  fmt::format_to(std::back_inserter(line), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z ",
                 utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                 utc.tm_sec);
  if (style == LogStyle::Always) {
    line += kLevelColours[static_cast<std::size_t>(level)];
  }
  fmt::format_to(std::back_inserter(line), "{:<5}", level_name(level));
  if (style == LogStyle::Always) {
    line += kReset;
  }
  if (!target.empty()) {
    line += ' ';
    const std::size_t target_start = line.size();
    line += target;
    if (style != LogStyle::Always) {
      strip_ansi(line, target_start);
    }
  }
  append_bracket(line, style, ']');
  line += ' ';
}

void finish_line(std::string& line, LogStyle style, std::size_t message_start) {
  if (style != LogStyle::Always) {
    strip_ansi(line, message_start);
  }
  const auto breaks = static_cast<std::size_t>(
      std::count(line.begin() + static_cast<std::ptrdiff_t>(message_start), line.end(), '\n'));
  if (breaks > 0) {
    // Widen in place, moving each piece back from the end.
    std::size_t read = line.size();
    line.resize(line.size() + breaks * kIndent.size());
    std::size_t write = line.size();
    while (read > message_start) {
      const char c = line[--read];
      if (c == '\n') {
        write -= kIndent.size();
        std::copy(kIndent.begin(), kIndent.end(),
                  line.begin() + static_cast<std::ptrdiff_t>(write));
      }
      line[--write] = c;
    }
  }
  line += '\n';
}

}  // namespace korvane::logging
