// One component of a URL pattern: its pattern string compiled for RE2.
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
  std::unique_ptr<re2::RE2> regex;
  bool has_regexp_groups = false;
};

std::expected<CompiledComponent, std::string> compile_component(std::string_view input,
                                                                EncodingCallback encode,
                                                                const PatternOptions& options);

// True when the compiled protocol component matches one of the special
// schemes (ftp, file, http, https, ws, wss).
bool matches_a_special_scheme(const re2::RE2& protocol);

}  // namespace korvane::platform::urlpattern
