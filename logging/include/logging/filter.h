// The log filter: which (level, target) pairs are written, and an optional
// pattern that a message must contain. Parsed from texts such as
// "warn,korvane::handlers=info/Failed to".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logging/level.h"

namespace re2 {
class RE2;
}

namespace korvane::logging {

// A level filter for the targets that begin with `name`; for every target
// when `name` is absent.
struct LogDirective {
  std::optional<std::string> name;
  LogLevel level;

  bool operator==(const LogDirective&) const = default;
};

struct LogFilter {
  // Sorted by name length, shortest first (an absent name counts as 0);
  // never empty.
  std::vector<LogDirective> directives;
  // Messages must match it somewhere; none when absent.
  std::shared_ptr<const re2::RE2> pattern;
};

struct ParsedFilter {
  LogFilter filter;
  // The errors found, in order, each to be reported as a warning.
  std::vector<std::string> errors;
};

// Parses a filter text. Bad parts are reported in `errors` and skipped; when
// nothing valid is left, the filter passes ERROR records only.
ParsedFilter parse_filter(std::string_view text);

// Whether a record at `level` under `target` passes: the directive with the
// longest name that is a byte-wise prefix of `target` decides.
bool enabled(const LogFilter& filter, LogLevel level, std::string_view target);

// Whether `message` matches the filter's pattern (true when there is none).
bool matches(const LogFilter& filter, std::string_view message);

// The most verbose level filter among the directives.
LogLevel max_level(const LogFilter& filter);

}  // namespace korvane::logging
