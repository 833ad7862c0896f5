#include "logging/line_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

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

// The time stamp and the space after it, as last written by this thread: a
// thread mostly writes several lines within one second. Trivially
// destructible, so that it serves a thread that logs while it exits.
struct TimeStamp {
  std::time_t time = 0;
  std::size_t size = 0;  // 0 until the first line
  std::array<char, 32> text{};
};
constinit thread_local TimeStamp last_time_stamp;

void append_time_stamp(std::string& line, std::time_t time) {
  TimeStamp& stamp = last_time_stamp;
  if (stamp.size == 0 || stamp.time != time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    const auto written = fmt::format_to_n(
        stamp.text.data(), stamp.text.size(), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z ",
        utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    stamp.time = time;
    stamp.size = std::min(written.size, stamp.text.size());
  }
  line.append(stamp.text.data(), stamp.size);
}

}  // namespace

void append_prefix(std::string& line, LogStyle style, std::time_t time, LogLevel level,
                   std::string_view target) {
  append_bracket(line, style, '[');
  append_time_stamp(line, time);
  if (style == LogStyle::Always) {
    line += kLevelColours[static_cast<std::size_t>(level)];
  }
  constexpr std::size_t kLevelField = 5;
  const std::string_view name = level_name(level);
  line += name;
  line.append(kLevelField - std::min(kLevelField, name.size()), ' ');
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
