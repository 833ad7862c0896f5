#include "component.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace korvane::platform::urlpattern {

std::expected<CompiledComponent, std::string> compile_component(std::string_view input,
                                                                EncodingCallback encode,
                                                                const PatternOptions& options) {
  auto parts = parse_pattern_string(input, options, encode);
  if (!parts)
    return std::unexpected(parts.error());
  CompiledComponent component;
  component.regular_expression = generate_regular_expression(*parts, options);
  RE2::Options re2_options;
  re2_options.set_log_errors(false);
  component.regex = std::make_unique<re2::RE2>(component.regular_expression, re2_options);
  if (!component.regex->ok()) {
    return std::unexpected(fmt::format("RE2 cannot compile the regular expression \"{}\": {}",
                                       component.regular_expression, component.regex->error()));
  }
  component.pattern_string = generate_pattern_string(*parts, options);
  component.has_regexp_groups =
      std::ranges::any_of(*parts, [](const Part& part) { return part.type == PartType::regexp; });
  return component;
}

bool matches_a_special_scheme(const re2::RE2& protocol) {
  constexpr std::array<std::string_view, 6> kSpecialSchemes = {"ftp",   "file", "http",
                                                               "https", "ws",   "wss"};
  return std::ranges::any_of(kSpecialSchemes, [&](std::string_view scheme) {
    return re2::RE2::FullMatch(scheme, protocol);
  });
}

}  // namespace korvane::platform::urlpattern
