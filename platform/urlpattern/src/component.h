// One component of a URL pattern, compiled: its normalised pattern string,
// its regular expression, and how a component text is matched.
#pragma once

#include <re2/re2.h>

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "pattern_parser.h"

namespace korvane::platform::urlpattern {

struct CompiledComponent {
  std::string pattern_string;
  std::string regular_expression;
  bool has_regexp_groups = false;

  // A lone "*" matches any text and fixed text matches itself, so neither
  // needs RE2. One "*" between fixed texts (`exact` before it, `trail` after
  // it) matches text that has both around ASCII without line breaks without
  // RE2 too; any other text, and every other pattern, runs its regular
  // expression.
  enum class Kind { any, exact, wildcard_between, regex };
  Kind kind = Kind::regex;
  std::string exact;
  std::string trail;
  std::unique_ptr<re2::RE2> regex;

  bool matches(std::string_view text) const;
};

[[nodiscard]] std::expected<CompiledComponent, Error> compile_component(
    std::string_view input, EncodingCallback encode, const PatternOptions& options);

// True when the compiled protocol component matches one of the special
// schemes (ftp, file, http, https, ws, wss).
bool matches_a_special_scheme(const CompiledComponent& protocol);

}  // namespace korvane::platform::urlpattern
