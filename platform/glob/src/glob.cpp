#include "platform/glob.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/utf8.h"

namespace korvane::platform {
namespace {

constexpr char32_t kSeparator = U'/';

std::unexpected<Error> fail(std::string_view text, std::string_view why, std::size_t at) {
  return std::unexpected(
      Error{fmt::format("invalid glob \"{}\": {} at character {}", text, why, at)});
}

// Reads the class whose '[' is at `open`; `pos` ends up after its ']'.
[[nodiscard]] std::expected<glob_token::Class, Error> read_class(std::string_view text,
                                                                 const std::u32string& chars,
                                                                 std::size_t open,
                                                                 std::size_t& pos) {
  glob_token::Class result{false, {}};
  pos = open + 1;
  if (pos < chars.size() && (chars[pos] == U'!' || chars[pos] == U'^')) {
    result.negated = true;
    ++pos;
  }
  const std::size_t first = pos;
  while (pos < chars.size() && (chars[pos] != U']' || pos == first)) {
    const char32_t low = chars[pos];
    if (pos + 2 < chars.size() && chars[pos + 1] == U'-' && chars[pos + 2] != U']') {
      const char32_t high = chars[pos + 2];
      if (high < low)
        return fail(text, "range out of order", pos);
      result.ranges.push_back({low, high});
      pos += 3;
    } else {
      result.ranges.push_back({low, low});
      ++pos;
    }
  }
  if (pos == chars.size())
    return fail(text, "unclosed '['", open);
  ++pos;
  return result;
}

bool class_contains(const glob_token::Class& token, char32_t c) {
  bool listed = false;
  for (const auto& range : token.ranges) {
    listed = listed || (c >= range.first && c <= range.last);
  }
  return listed != token.negated;
}

}  // namespace

std::expected<GlobPattern, Error> compile_glob(std::string_view text) {
  const auto chars = utf8::decode(text);
  if (!chars) {
    return std::unexpected(Error{fmt::format("invalid glob \"{}\": not UTF-8 text", text)});
  }
  GlobPattern pattern{std::string(text), {}};
  std::size_t pos = 0;
  while (pos < chars->size()) {
    const char32_t c = (*chars)[pos];
    if (c == U'*') {
      std::size_t run = pos;
      while (run < chars->size() && (*chars)[run] == U'*')
        ++run;
      if (run - pos > 2)
        return fail(text, "more than two '*' in a row", pos);
      if (run - pos == 2) {
        pattern.tokens.emplace_back(glob_token::AnyPath{});
      } else {
        pattern.tokens.emplace_back(glob_token::AnyRun{});
      }
      pos = run;
    } else if (c == U'?') {
      pattern.tokens.emplace_back(glob_token::AnyChar{});
      ++pos;
    } else if (c == U'[') {
      auto token = read_class(text, *chars, pos, pos);
      if (!token)
        return std::unexpected(token.error());
      pattern.tokens.emplace_back(std::move(*token));
    } else {
      pattern.tokens.emplace_back(glob_token::Literal{c});
      ++pos;
    }
  }
  return pattern;
}

bool glob_matches(const GlobPattern& pattern, std::string_view label) {
  // A pattern of literal characters only matches exactly its own text: both
  // are valid UTF-8, which spells each sequence of characters one way.
  if (std::ranges::all_of(pattern.tokens, [](const GlobToken& token) {
        return std::holds_alternative<glob_token::Literal>(token);
      })) {
    return label == pattern.text;
  }
  const auto chars = utf8::decode(label);
  if (!chars)
    return false;
  const std::size_t n = chars->size();
  // reach[j]: the tokens so far can consume exactly the first j characters.
  std::vector<bool> reach(n + 1, false);
  reach[0] = true;
  for (const auto& token : pattern.tokens) {
    std::vector<bool> next(n + 1, false);
    const auto single = [&](auto&& accepts) {
      for (std::size_t j = 0; j < n; ++j) {
        next[j + 1] = reach[j] && accepts((*chars)[j]);
      }
    };
    std::visit(
        [&](const auto& t) {
          using T = std::decay_t<decltype(t)>;
          if constexpr (std::is_same_v<T, glob_token::Literal>) {
            single([&](char32_t c) { return c == t.character; });
          } else if constexpr (std::is_same_v<T, glob_token::AnyChar>) {
            single([](char32_t c) { return c != kSeparator; });
          } else if constexpr (std::is_same_v<T, glob_token::Class>) {
            single([&](char32_t c) { return c != kSeparator && class_contains(t, c); });
          } else if constexpr (std::is_same_v<T, glob_token::AnyRun>) {
            next[0] = reach[0];
            for (std::size_t j = 1; j <= n; ++j) {
              next[j] = reach[j] || (next[j - 1] && (*chars)[j - 1] != kSeparator);
            }
          } else {
            next[0] = reach[0];
            for (std::size_t j = 1; j <= n; ++j)
              next[j] = reach[j] || next[j - 1];
          }
        },
        token);
    reach = std::move(next);
  }
  return reach[n];
}

}  // namespace korvane::platform
