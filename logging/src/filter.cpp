#include "logging/filter.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include <algorithm>
#include <ranges>

#include "logging/unicode.h"

namespace korvane::logging {
namespace {

// Every part between separators: "a,,b" gives "a", "" and "b"; "" gives "".
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t end = text.find(separator); end != std::string_view::npos;
       end = text.find(separator)) {
    parts.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  parts.push_back(text);
  return parts;
}

// One comma-separated item, already trimmed and not empty.
std::optional<LogDirective> parse_directive(std::string_view item,
                                            std::vector<std::string>& errors) {
  const auto parts = split(item, '=');
  if (parts.size() == 1) {
    if (const auto level = parse_level(item)) {
      return LogDirective{std::nullopt, *level};
    }
    return LogDirective{std::string(item), LogLevel::Trace};
  }
  if (parts.size() == 2) {
    const auto level_text = trim_unicode_space(parts[1]);
    if (level_text.empty()) {
      return LogDirective{std::string(parts[0]), LogLevel::Trace};
    }
    if (const auto level = parse_level(level_text)) {
      return LogDirective{std::string(parts[0]), *level};
    }
    errors.push_back(fmt::format("invalid logging spec '{}'", level_text));
    return std::nullopt;
  }
  errors.push_back(fmt::format("invalid logging spec '{}'", item));
  return std::nullopt;
}

// A directive for a name already present takes its place; others are appended.
void insert_directive(std::vector<LogDirective>& directives, LogDirective directive) {
  const auto same_name = std::ranges::find(directives, directive.name, &LogDirective::name);
  if (same_name != directives.end()) {
    *same_name = std::move(directive);
  } else {
    directives.push_back(std::move(directive));
  }
}

std::size_t name_length(const LogDirective& directive) {
  return directive.name ? directive.name->size() : 0;
}

std::shared_ptr<const re2::RE2> compile_pattern(std::string_view text,
                                                std::vector<std::string>& errors) {
  re2::RE2::Options options;
  options.set_log_errors(false);
  auto pattern =
      std::make_shared<const re2::RE2>(re2::StringPiece(text.data(), text.size()), options);
  if (!pattern->ok()) {
    errors.push_back(fmt::format("invalid regex filter - {}", pattern->error()));
    return nullptr;
  }
  return pattern;
}

}  // namespace

ParsedFilter parse_filter(std::string_view text) {
  ParsedFilter parsed;
  const auto parts = split(text, '/');
  if (parts.size() > 2) {
    parsed.errors.push_back(fmt::format("invalid logging spec '{}' (too many '/'s)", text));
  } else {
    for (const auto raw_item : split(parts[0], ',')) {
      const auto item = trim_unicode_space(raw_item);
      if (item.empty()) {
        continue;
      }
      if (auto directive = parse_directive(item, parsed.errors)) {
        insert_directive(parsed.filter.directives, std::move(*directive));
      }
    }
    if (parts.size() == 2) {
      parsed.filter.pattern = compile_pattern(parts[1], parsed.errors);
    }
  }
  auto& directives = parsed.filter.directives;
  if (directives.empty()) {
    directives.push_back(LogDirective{std::nullopt, LogLevel::Error});
  } else {
    // A stable insertion sort by name length: directives are few, and later
    // ones of the same length must stay later.
    for (auto next = directives.begin(); next != directives.end(); ++next) {
      const auto place = std::ranges::upper_bound(directives.begin(), next, name_length(*next),
                                                  std::less{}, name_length);
      std::rotate(place, next, std::next(next));
    }
  }
  return parsed;
}

bool enabled(const LogFilter& filter, LogLevel level, std::string_view target) {
  for (const auto& directive : std::views::reverse(filter.directives)) {
    if (!directive.name || target.starts_with(*directive.name)) {
      return passes(level, directive.level);
    }
  }
  return false;
}

bool matches(const LogFilter& filter, std::string_view message) {
  return !filter.pattern ||
         re2::RE2::PartialMatch(re2::StringPiece(message.data(), message.size()), *filter.pattern);
}

LogLevel max_level(const LogFilter& filter) {
  LogLevel most = LogLevel::Off;
  for (const auto& directive : filter.directives) {
    if (passes(most, directive.level)) {
      most = directive.level;
    }
  }
  return most;
}

}  // namespace korvane::logging
