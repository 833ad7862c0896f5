/*
 * Turns the pattern string of one URL component into a list of parts, and turns parts back into
 * two kinds of text. parse_pattern_string decodes the UTF-8 input, tokenizes it strictly and hands
 * the tokens to PatternParser. The parser gathers fixed text until a group appears, and it runs
 * every piece of fixed text, every prefix and every suffix through the component's encoding
 * callback. generate_regular_expression writes one anchored RE2 expression with one capturing
 * group per non-fixed part. generate_pattern_string writes the normalised pattern, adding braces
 * and escapes where the plain form would parse back differently.
 */
#include "pattern_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "code_points.h"
#include "platform/utf8.h"
#include "tokenizer.h"

namespace korvane::platform::urlpattern {
namespace {

constexpr std::string_view kFullWildcardRegexp = ".*";

// Puts a backslash before each byte that has a meaning in a regular expression, '/' included, so
// that fixed text, prefixes and suffixes match only literally. Bytes of multibyte UTF-8 are never
// in the list, so they pass through unchanged.
std::string escape_regexp_string(std::string_view input) {
  std::string result;
  for (const char c : input) {
    if (std::string_view(".+*?^${}()[]|/\\").find(c) != std::string_view::npos)
      result += '\\';
    result += c;
  }
  return result;
}

// An option's code point as text: empty when the option has none.
std::string_view options_char(const char& c) {
  // The view points at the referenced char itself, so the PatternOptions it came from must outlive
  // the view.
  return c == 0 ? std::string_view() : std::string_view(&c, 1);
}

// The segment wildcard as the Standard writes it; compared with the text of
// regexp groups so that ":a" and ":a([^/]+?)" mean the same.
std::string segment_wildcard_regexp(const PatternOptions& options) {
  // For path options this gives "[^\/]+?", and with no delimiter it gives "[^]+?".
  std::string result = "[^";
  if (options.delimiter != 0)
    result += escape_regexp_string(std::string(1, options.delimiter));
  return result + "]+?";
}

// The same for RE2, which has no "[^]" for "any code point".
std::string segment_wildcard_for_re2(const PatternOptions& options) {
  // With no delimiter the lazy run must accept any byte, newlines included, which the s flag
  // allows; with a delimiter the Standard form is already valid RE2.
  if (options.delimiter == 0)
    return "(?s:.)+?";
  return segment_wildcard_regexp(options);
}

std::string_view modifier_string(Modifier modifier) {
  switch (modifier) {
    case Modifier::zero_or_more:
      return "*";
    case Modifier::optional:
      return "?";
    case Modifier::one_or_more:
      return "+";
    case Modifier::none:
      break;
  }
  return "";
}

std::string_view describe(TokenType type) {
  switch (type) {
    case TokenType::open:
      return "'{'";
    case TokenType::close:
      return "'}'";
    case TokenType::regexp:
      return "a regular expression group";
    case TokenType::name:
      return "a named group";
    case TokenType::character:
    case TokenType::escaped_char:
    case TokenType::invalid_char:
      return "a character";
    case TokenType::other_modifier:
      return "a modifier";
    case TokenType::asterisk:
      return "'*'";
    case TokenType::end:
      return "the end of the pattern";
  }
  return "a token";
}

// Walks the token list once through index_. Fixed text waits in pending_fixed_value_ until a group
// or the end forces it out as a fixed_text part. A failing method stores error_ and returns false,
// and run() hands that error back.
class PatternParser {
 public:
  // segment_wildcard_ is computed once, so that add_part can recognise a written regexp that
  // equals it.
  PatternParser(std::vector<Token> tokens, const PatternOptions& options, EncodingCallback encode)
      : tokens_(std::move(tokens)),
        options_(options),
        encode_(encode),
        segment_wildcard_(segment_wildcard_regexp(options)) {}

  [[nodiscard]] std::expected<std::vector<Part>, Error> run() {
    // Each pass consumes one construct: a group with an optional one-character prefix, a plain or
    // escaped character, a braced group, or the end token. try_consume reads tokens_[index_]
    // without a bounds check, relying on the list ending in an end token that is consumed only at
    // the bottom of this loop.
    while (index_ < tokens_.size()) {
      const Token* char_token = try_consume(TokenType::character);
      const Token* name_token = try_consume(TokenType::name);
      const Token* regexp_or_wildcard = try_consume_regexp_or_wildcard(name_token);
      // A character directly before ":name", "(re)" or a wildcard '*' is a candidate prefix for
      // that group.
      if (name_token != nullptr || regexp_or_wildcard != nullptr) {
        std::string prefix =
            char_token != nullptr ? utf8::encode(char_token->value) : std::string();
        // Only the option's prefix code point stays attached to the group. With path options
        // "/:id" gives a part with prefix "/", while "a:id" gives fixed text "a" and then a part
        // with no prefix.
        if (!prefix.empty() && prefix != options_char(options_.prefix)) {
          pending_fixed_value_ += prefix;
          prefix.clear();
        }
        // Pending text is flushed before the group is added, so parts keep the order they have in
        // the string.
        if (!maybe_add_part_from_pending_fixed_value())
          return std::unexpected(error_);
        const Token* modifier_token = try_consume_modifier();
        if (!add_part(prefix, name_token, regexp_or_wildcard, "", modifier_token)) {
          return std::unexpected(error_);
        }
        continue;
      }
      // A character that began no group, or an escaped character, is just more fixed text; "ab\*"
      // leaves "ab*" pending.
      const Token* fixed_token = char_token;
      if (fixed_token == nullptr)
        fixed_token = try_consume(TokenType::escaped_char);
      if (fixed_token != nullptr) {
        pending_fixed_value_ += utf8::encode(fixed_token->value);
        continue;
      }
      // A braced group "{pre:name(re)suf}mod" in which every piece is optional. The text before
      // the group becomes the prefix without any test against the prefix option.
      if (try_consume(TokenType::open) != nullptr) {
        const std::string prefix = consume_text();
        name_token = try_consume(TokenType::name);
        regexp_or_wildcard = try_consume_regexp_or_wildcard(name_token);
        const std::string suffix = consume_text();
        if (!consume_required(TokenType::close))
          return std::unexpected(error_);
        const Token* modifier_token = try_consume_modifier();
        if (!add_part(prefix, name_token, regexp_or_wildcard, suffix, modifier_token)) {
          return std::unexpected(error_);
        }
        continue;
      }
      // Nothing else matched, so only the end token is acceptable here; a stray '}' or modifier
      // fails with the position of the token found.
      if (!maybe_add_part_from_pending_fixed_value())
        return std::unexpected(error_);
      if (!consume_required(TokenType::end))
        return std::unexpected(error_);
    }
    return std::move(parts_);
  }

 private:
  // Advances only on a match, so failed tries can be chained to test alternatives in order.
  const Token* try_consume(TokenType type) {
    const Token& next = tokens_[index_];
    if (next.type != type)
      return nullptr;
    ++index_;
    return &next;
  }

  const Token* try_consume_modifier() {
    const Token* token = try_consume(TokenType::other_modifier);
    if (token != nullptr)
      return token;
    return try_consume(TokenType::asterisk);
  }

  // After a name only a regexp can follow; a '*' is left for the modifier, so ":id*" is a repeated
  // named group rather than a name followed by a wildcard.
  const Token* try_consume_regexp_or_wildcard(const Token* name_token) {
    const Token* token = try_consume(TokenType::regexp);
    if (name_token == nullptr && token == nullptr)
      token = try_consume(TokenType::asterisk);
    return token;
  }

  bool consume_required(TokenType type) {
    if (try_consume(type) != nullptr)
      return true;
    const Token& found = tokens_[index_];
    // For example, "{abc" fails with "expected '}' but found the end of the pattern at position
    // 4".
    error_ = Error{fmt::format("expected {} but found {} at position {}", describe(type),
                               describe(found.type), found.index)};
    return false;
  }

  std::string consume_text() {
    std::string result;
    while (true) {
      const Token* token = try_consume(TokenType::character);
      if (token == nullptr)
        token = try_consume(TokenType::escaped_char);
      if (token == nullptr)
        break;
      result += utf8::encode(token->value);
    }
    return result;
  }

  // Stores the callback's error in error_, so that callers only need to return false.
  std::optional<std::string> encode(std::string_view text) {
    auto encoded = encode_(text);
    if (!encoded) {
      error_ = encoded.error();
      return std::nullopt;
    }
    return std::move(*encoded);
  }

  bool maybe_add_part_from_pending_fixed_value() {
    if (pending_fixed_value_.empty())
      return true;
    // The pending text is cleared only after encoding succeeds.
    auto encoded = encode(pending_fixed_value_);
    if (!encoded)
      return false;
    pending_fixed_value_.clear();
    parts_.push_back({PartType::fixed_text, std::move(*encoded), Modifier::none, "", "", ""});
    return true;
  }

  bool add_part(const std::string& prefix, const Token* name_token, const Token* regexp_or_wildcard,
                const std::string& suffix, const Token* modifier_token) {
    Modifier modifier = Modifier::none;
    if (modifier_token != nullptr) {
      if (modifier_token->value == U"?") {
        modifier = Modifier::optional;
      } else if (modifier_token->value == U"*") {
        modifier = Modifier::zero_or_more;
      } else if (modifier_token->value == U"+") {
        modifier = Modifier::one_or_more;
      }
    }
    // A braced group that holds only text and has no modifier merges into the pending text, so
    // "a{bc}d" yields a single fixed part "abcd".
    if (name_token == nullptr && regexp_or_wildcard == nullptr && modifier == Modifier::none) {
      pending_fixed_value_ += prefix;
      return true;
    }
    if (!maybe_add_part_from_pending_fixed_value())
      return false;
    // Text with a modifier, such as "{abc}?", becomes a fixed_text part that carries the modifier;
    // an empty "{}?" adds nothing.
    if (name_token == nullptr && regexp_or_wildcard == nullptr) {
      if (prefix.empty())
        return true;
      auto encoded = encode(prefix);
      if (!encoded)
        return false;
      parts_.push_back({PartType::fixed_text, std::move(*encoded), modifier, "", "", ""});
      return true;
    }

    std::string regexp_value;
    // A name with no regexp gets the segment wildcard, and a bare '*' gets the full wildcard.
    if (regexp_or_wildcard == nullptr) {
      regexp_value = segment_wildcard_;
    } else if (regexp_or_wildcard->type == TokenType::asterisk) {
      regexp_value = kFullWildcardRegexp;
    } else {
      regexp_value = utf8::encode(regexp_or_wildcard->value);
    }
    PartType type = PartType::regexp;
    // A written regexp equal to a wildcard's text is stored as that wildcard, so under path
    // options ":id([^\/]+?)" and ":id" give the same part; wildcard parts keep an empty value.
    if (regexp_value == segment_wildcard_) {
      type = PartType::segment_wildcard;
      regexp_value.clear();
    } else if (regexp_value == kFullWildcardRegexp) {
      type = PartType::full_wildcard;
      regexp_value.clear();
    }

    std::string name;
    if (name_token != nullptr) {
      name = utf8::encode(name_token->value);
    } else {
      // Unnamed groups are numbered in order of appearance from 0, so "(a)/(b)" gives the names
      // "0" and "1".
      name = std::to_string(next_numeric_name_++);
    }
    // The name is compared with every earlier part. Fixed parts carry an empty name, and name
    // tokens and numbers are never empty, so fixed parts never clash.
    if (std::ranges::any_of(parts_, [&](const Part& part) { return part.name == name; })) {
      error_ = Error{fmt::format("the group name \"{}\" is used twice", name)};
      return false;
    }
    // The prefix and suffix are encoded only after the name check passes, with the same callback
    // as fixed text.
    auto encoded_prefix = encode(prefix);
    if (!encoded_prefix)
      return false;
    auto encoded_suffix = encode(suffix);
    if (!encoded_suffix)
      return false;
    parts_.push_back({type, std::move(regexp_value), modifier, std::move(name),
                      std::move(*encoded_prefix), std::move(*encoded_suffix)});
    return true;
  }

  std::vector<Token> tokens_;
  PatternOptions options_;
  EncodingCallback encode_;
  std::string segment_wildcard_;
  std::vector<Part> parts_;
  std::string pending_fixed_value_;
  // Position of the next unconsumed token.
  std::size_t index_ = 0;
  std::size_t next_numeric_name_ = 0;
  Error error_;
};

bool starts_with_name_code_point(std::string_view text) {
  // Invalid UTF-8 is decoded with replacement. The first code point is tested with the rule for
  // code points that continue a name, not the rule for a name's first code point.
  const std::u32string code_points = utf8::decode_replacing(text);
  return !code_points.empty() && is_valid_name_code_point(code_points.front(), false);
}

// Generated group names consist of ASCII digits, so a leading digit marks a part that received a
// number.
bool starts_with_digit(std::string_view text) {
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

}  // namespace

std::expected<std::vector<Part>, Error> parse_pattern_string(std::string_view input,
                                                             const PatternOptions& options,
                                                             EncodingCallback encode) {
  auto tokens = tokenize(utf8::decode_replacing(input), TokenizePolicy::strict);
  if (!tokens)
    return std::unexpected(tokens.error());
  return PatternParser(std::move(*tokens), options, encode).run();
}

// Each part that is not fixed text adds exactly one capturing group, so capture i belongs to the
// i-th group part.
std::string generate_regular_expression(const std::vector<Part>& parts,
                                        const PatternOptions& options) {
  std::string result = "^";
  for (const Part& part : parts) {
    const std::string_view modifier = modifier_string(part.modifier);
    if (part.type == PartType::fixed_text) {
      if (part.modifier == Modifier::none) {
        result += escape_regexp_string(part.value);
      } else {
        // For example, optional fixed text "ab" becomes "(?:ab)?".
        result += fmt::format("(?:{}){}", escape_regexp_string(part.value), modifier);
      }
      continue;
    }
    std::string regexp_value = part.value;
    if (part.type == PartType::segment_wildcard) {
      regexp_value = segment_wildcard_for_re2(options);
    } else if (part.type == PartType::full_wildcard) {
      regexp_value = kFullWildcardRegexp;
    }
    const bool repeats =
        part.modifier == Modifier::zero_or_more || part.modifier == Modifier::one_or_more;
    // With no prefix or suffix, a repeated group puts its whole repetition in one capture:
    // "(\d+)*" gives "((?:\d+)*)".
    if (part.prefix.empty() && part.suffix.empty()) {
      if (!repeats) {
        result += fmt::format("({}){}", regexp_value, modifier);
      } else {
        result += fmt::format("((?:{}){})", regexp_value, modifier);
      }
      continue;
    }
    const std::string prefix = escape_regexp_string(part.prefix);
    const std::string suffix = escape_regexp_string(part.suffix);
    if (!repeats) {
      result += fmt::format("(?:{}({}){}){}", prefix, regexp_value, suffix, modifier);
      continue;
    }
    // Repetitions repeat the suffix and prefix between them, and all of them are captured
    // together. Path "/:id+" gives "(?:\/((?:[^\/]+?)(?:\/(?:[^\/]+?))*))", which captures "a/b"
    // for "/a/b". For zero_or_more, the trailing '?' makes the whole construct optional.
    result += fmt::format("(?:{}((?:{})(?:{}{}(?:{}))*){})", prefix, regexp_value, suffix, prefix,
                          regexp_value, suffix);
    if (part.modifier == Modifier::zero_or_more)
      result += '?';
  }
  return result + "$";
}

// Escapes each byte the tokenizer gives a meaning, so that the text reparses as fixed text: "a:b"
// becomes "a\:b".
std::string escape_pattern_string(std::string_view input) {
  std::string result;
  for (const char c : input) {
    if (std::string_view("+*?:{}()\\").find(c) != std::string_view::npos)
      result += '\\';
    result += c;
  }
  return result;
}

std::string generate_pattern_string(const std::vector<Part>& parts, const PatternOptions& options) {
  std::string result;
  const std::string_view prefix_code_point = options_char(options.prefix);
  for (std::size_t index = 0; index < parts.size(); ++index) {
    const Part& part = parts[index];
    const Part* previous = index > 0 ? &parts[index - 1] : nullptr;
    const Part* next = index + 1 < parts.size() ? &parts[index + 1] : nullptr;
    const std::string_view modifier = modifier_string(part.modifier);
    if (part.type == PartType::fixed_text) {
      if (part.modifier == Modifier::none) {
        result += escape_pattern_string(part.value);
      } else {
        result += fmt::format("{{{}}}{}", escape_pattern_string(part.value), modifier);
      }
      continue;
    }
    const bool custom_name = !starts_with_digit(part.name);
    // A suffix, or a prefix other than the option's prefix code point, can only be written inside
    // braces.
    bool needs_grouping =
        !part.suffix.empty() || (!part.prefix.empty() && part.prefix != prefix_code_point);
    // A bare named segment wildcard would swallow what follows it. Before fixed text "x", ":id"
    // would read as the name "idx"; before an unnamed group "(re)", that group would become its
    // regexp. In both cases the part is written as "{:id}".
    if (!needs_grouping && custom_name && part.type == PartType::segment_wildcard &&
        part.modifier == Modifier::none && next != nullptr && next->prefix.empty() &&
        next->suffix.empty()) {
      if (next->type == PartType::fixed_text) {
        needs_grouping = starts_with_name_code_point(next->value);
      } else {
        needs_grouping = starts_with_digit(next->name);
      }
    }
    // A part with no prefix after fixed text that ends in the prefix code point would reparse with
    // that code point as its prefix. So fixed "a/" followed by ":id" is written "a/{:id}".
    if (!needs_grouping && part.prefix.empty() && previous != nullptr &&
        previous->type == PartType::fixed_text && !previous->value.empty() &&
        !prefix_code_point.empty() && previous->value.back() == prefix_code_point.front()) {
      needs_grouping = true;
    }
    if (needs_grouping)
      result += '{';
    result += escape_pattern_string(part.prefix);
    if (custom_name)
      result += ":" + part.name;
    if (part.type == PartType::regexp) {
      result += "(" + part.value + ")";
    } else if (part.type == PartType::segment_wildcard && !custom_name) {
      result += "(" + segment_wildcard_regexp(options) + ")";
    } else if (part.type == PartType::full_wildcard) {
      // A bare '*' right after an unbraced group without a modifier would be read as that group's
      // modifier. In that case, and for a named wildcard, the form "(.*)" is written.
      if (!custom_name &&
          (previous == nullptr || previous->type == PartType::fixed_text ||
           previous->modifier != Modifier::none || needs_grouping || !part.prefix.empty())) {
        result += "*";
      } else {
        result += fmt::format("({})", kFullWildcardRegexp);
      }
    }
    // A name ends only at a code point that cannot continue it, so a suffix that begins with such
    // a code point gets a backslash, as in "{:id\x}".
    if (part.type == PartType::segment_wildcard && custom_name && !part.suffix.empty() &&
        starts_with_name_code_point(part.suffix)) {
      result += '\\';
    }
    result += escape_pattern_string(part.suffix);
    if (needs_grouping)
      result += '}';
    result += modifier;
  }
  return result;
}

}  // namespace korvane::platform::urlpattern
