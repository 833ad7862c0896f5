/*
 * Compiles one component's pattern string into a CompiledComponent and matches text against it.
 * compile_component parses the string into parts with the component's encoding callback and
 * refuses any regexp group whose classes RE2 would read differently. It then generates the
 * normalised pattern string and the anchored expression and picks the cheapest way to match: any,
 * exact, or RE2 with an optional wildcard_between shortcut. matches tries a shortcut first and
 * falls back to RE2 only for the kinds that built one. matches_a_special_scheme runs the special
 * scheme names through matches.
 */
#include "component.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "class_syntax.h"

namespace korvane::platform::urlpattern {
namespace {

bool is_lone_full_wildcard(const std::vector<Part>& parts) {
  return parts.size() == 1 && parts[0].type == PartType::full_wildcard &&
         parts[0].modifier == Modifier::none && parts[0].prefix.empty() && parts[0].suffix.empty();
}

// An empty parts list passes too, so an empty pattern compiles to exact matching of the empty
// text.
bool is_fixed_text(const std::vector<Part>& parts) {
  return std::ranges::all_of(parts, [](const Part& part) {
    return part.type == PartType::fixed_text && part.modifier == Modifier::none;
  });
}

bool is_plain(const Part& part) {
  return part.type == PartType::fixed_text && part.modifier == Modifier::none;
}

// Parts that are, in order, optional fixed text, one full wildcard without a
// modifier, and optional fixed text: the fixed texts around the wildcard,
// its own prefix and suffix included.
std::optional<std::pair<std::string, std::string>> wildcard_between(
    const std::vector<Part>& parts) {
  // Counts the plain fixed-text parts in front, stopping at the first part that is not plain.
  std::size_t wildcard = 0;
  while (wildcard < parts.size() && is_plain(parts[wildcard])) {
    ++wildcard;
  }
  if (wildcard > 1 || wildcard == parts.size() || wildcard + 2 < parts.size()) {
    return std::nullopt;
  }
  const Part& part = parts[wildcard];
  if (part.type != PartType::full_wildcard || part.modifier != Modifier::none) {
    return std::nullopt;
  }
  if (wildcard + 1 < parts.size() && !is_plain(parts[wildcard + 1])) {
    return std::nullopt;
  }
  // lead and trail gather every fixed character on each side. For [text "/a", "*" with prefix
  // "/"], lead is "/a/" and trail is "".
  std::string lead = wildcard == 1 ? parts[0].value + part.prefix : part.prefix;
  std::string trail = part.suffix;
  if (wildcard + 1 < parts.size()) {
    trail += parts[wildcard + 1].value;
  }
  return std::pair{std::move(lead), std::move(trail)};
}

// What ".*" matches for certain: ASCII text without a line break.
bool plain_run(std::string_view text) {
  return std::ranges::all_of(
      text, [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\n'; });
}

}  // namespace

// A wildcard_between shortcut only ever answers false (the fixed ends are missing) or true (the
// middle is plain). Any other middle is settled by RE2.
bool CompiledComponent::matches(std::string_view text) const {
  switch (kind) {
    case Kind::any:
      return true;
    case Kind::exact:
      return text == exact;
    case Kind::wildcard_between:
      // The size check keeps the two ends from overlapping. With exact "ab" and trail "ba", the
      // text "aba" starts and ends correctly, but it is shorter than 4 and fails.
      if (text.size() < exact.size() + trail.size() || !text.starts_with(exact) ||
          !text.ends_with(trail)) {
        return false;
      }
      if (plain_run(text.substr(exact.size(), text.size() - exact.size() - trail.size()))) {
        return true;
      }
      break;
    case Kind::regex:
      break;
  }
  // This is reached for regex, and for wildcard_between when the middle holds a non-ASCII byte or
  // a newline. Both kinds have regex set by compile_component.
  return re2::RE2::FullMatch(text, *regex);
}

std::expected<CompiledComponent, Error> compile_component(std::string_view input,
                                                          EncodingCallback encode,
                                                          const PatternOptions& options) {
  auto parts = parse_pattern_string(input, options, encode);
  if (!parts)
    return std::unexpected(parts.error());
  for (const Part& part : *parts) {
    if (part.type != PartType::regexp)
      continue;
    // This check runs before anything is generated, so a refused group fails the component with
    // its class problem rather than with an RE2 error.
    if (const auto problem = unsupported_class_syntax(part.value)) {
      return std::unexpected(
          Error{fmt::format("the regular expression group \"({})\" is not supported: it has {}",
                            part.value, *problem)});
    }
  }
  CompiledComponent component;
  component.pattern_string = generate_pattern_string(*parts, options);
  component.regular_expression = generate_regular_expression(*parts, options);
  component.has_regexp_groups =
      std::ranges::any_of(*parts, [](const Part& part) { return part.type == PartType::regexp; });
  // The lone-wildcard and fixed-text kinds return before RE2 is involved, so they carry no regex
  // object.
  if (is_lone_full_wildcard(*parts)) {
    component.kind = CompiledComponent::Kind::any;
    return component;
  }
  if (is_fixed_text(*parts)) {
    component.kind = CompiledComponent::Kind::exact;
    for (const Part& part : *parts)
      component.exact += part.value;
    return component;
  }
  RE2::Options re2_options;
  // Errors reach the caller through the returned Error instead of RE2's log.
  re2_options.set_log_errors(false);
  component.regex = std::make_unique<re2::RE2>(component.regular_expression, re2_options);
  if (!component.regex->ok()) {
    return std::unexpected(
        Error{fmt::format("RE2 cannot compile the regular expression \"{}\": {}",
                          component.regular_expression, component.regex->error())});
  }
  // The regex is still built for wildcard_between, because matches falls back to it when the
  // middle text is not plain.
  if (auto around = wildcard_between(*parts)) {
    component.kind = CompiledComponent::Kind::wildcard_between;
    component.exact = std::move(around->first);
    component.trail = std::move(around->second);
  }
  return component;
}

bool matches_a_special_scheme(const CompiledComponent& protocol) {
  constexpr std::array<std::string_view, 6> kSpecialSchemes = {"ftp",   "file", "http",
                                                               "https", "ws",   "wss"};
  return std::ranges::any_of(kSpecialSchemes,
                             [&](std::string_view scheme) { return protocol.matches(scheme); });
}

}  // namespace korvane::platform::urlpattern
