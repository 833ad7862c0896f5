// Glob patterns for labels (window and web-view names), compiled once into
// tokens and matched against a whole label, character for character and
// case-sensitively. Characters are Unicode code points of UTF-8 text.
//
//   ?        any one character except '/'
//   *        any run of characters without '/', the empty run included
//   **       any run of characters, '/' and the empty run included
//   [abc]    one of the listed characters; ranges as in [a-z0-9]
//   [!a-z]   one character that is not listed ([^a-z] is the same); a ']'
//            right after '[' or '[!' is listed, a '-' first or last is literal
//   other    the character itself
//
//   auto pattern = korvane::platform::compile_glob("main");
//   bool ok = pattern && korvane::platform::glob_matches(*pattern, "main");
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/error.h"

namespace korvane::platform {

namespace glob_token {
struct Literal {
  char32_t character;
  bool operator==(const Literal&) const = default;
};
struct AnyChar {
  bool operator==(const AnyChar&) const = default;
};
struct AnyRun {  // "*"
  bool operator==(const AnyRun&) const = default;
};
struct AnyPath {  // "**"
  bool operator==(const AnyPath&) const = default;
};
struct Range {
  char32_t first;
  char32_t last;
  bool operator==(const Range&) const = default;
};
struct Class {
  bool negated;
  std::vector<Range> ranges;
  bool operator==(const Class&) const = default;
};
}  // namespace glob_token

using GlobToken = std::variant<glob_token::Literal, glob_token::AnyChar, glob_token::AnyRun,
                               glob_token::AnyPath, glob_token::Class>;

struct GlobPattern {
  std::string text;
  std::vector<GlobToken> tokens;
};

// The compiled pattern, or why the text is not one, e.g.
// "invalid glob \"[a\": unclosed '['".
[[nodiscard]] std::expected<GlobPattern, Error> compile_glob(std::string_view text);

// True when the whole label matches. A label that is not valid UTF-8 never matches.
bool glob_matches(const GlobPattern& pattern, std::string_view label);

}  // namespace korvane::platform
