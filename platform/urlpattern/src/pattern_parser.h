// Pattern strings of one URL component: parsed into parts, turned into a
// regular expression for RE2 and back into the normalised pattern string.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace korvane::platform::urlpattern {

enum class PartType { fixed_text, regexp, segment_wildcard, full_wildcard };
enum class Modifier { none, optional, zero_or_more, one_or_more };

struct Part {
  PartType type = PartType::fixed_text;
  std::string value;  // fixed text, or the regular expression of a regexp part
  Modifier modifier = Modifier::none;
  std::string name;  // a group's name; numbered from "0" when it has none
  std::string prefix;
  std::string suffix;
};

// The segment separator ('.' for hostnames, '/' for paths) and the prefix
// that an optional or repeated group takes along ('/' for paths); 0 for none.
struct PatternOptions {
  char delimiter = 0;
  char prefix = 0;
};

inline constexpr PatternOptions kDefaultOptions{};
inline constexpr PatternOptions kHostnameOptions{'.', 0};
inline constexpr PatternOptions kPathnameOptions{'/', '/'};

// Validates and canonicalises a piece of fixed text of a component.
using EncodingCallback = std::expected<std::string, Error> (*)(std::string_view);

[[nodiscard]] std::expected<std::vector<Part>, Error> parse_pattern_string(
    std::string_view input, const PatternOptions& options, EncodingCallback encode);

// The anchored expression that RE2 compiles for the parts, groups in order.
std::string generate_regular_expression(const std::vector<Part>& parts,
                                        const PatternOptions& options);

std::string generate_pattern_string(const std::vector<Part>& parts, const PatternOptions& options);

std::string escape_pattern_string(std::string_view input);

}  // namespace korvane::platform::urlpattern
