#include "logging/level.h"

#include <array>

namespace korvane::logging {
namespace {

constexpr std::array<std::string_view, 6> kNames = {"OFF",  "ERROR", "WARN",
                                                    "INFO", "DEBUG", "TRACE"};

constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool equal_ignoring_ascii_case(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ascii_upper(text[i]) != upper[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view level_name(LogLevel level) {
  return kNames[static_cast<std::size_t>(level)];
}

std::optional<LogLevel> parse_level(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (equal_ignoring_ascii_case(name, kNames[i])) {
      return static_cast<LogLevel>(i);
    }
  }
  return std::nullopt;
}

}  // namespace korvane::logging
