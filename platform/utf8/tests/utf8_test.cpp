#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform {
namespace {

struct Case {
  std::string_view bytes;
  std::optional<std::u32string> strict;  // utf8::decode
  std::u32string replacing;              // utf8::decode_replacing
};

const Case CASES[] = {
    {"", U"", U""},
    {"a\xC3\xA9", U"a\u00E9", U"a\u00E9"},
    // The first and last code point of each length.
    {"\x7F", U"\x7F", U"\x7F"},
    {"\xC2\x80\xDF\xBF", U"\u0080\u07FF", U"\u0080\u07FF"},
    {"\xE0\xA0\x80\xEF\xBF\xBF", U"\u0800\uFFFF", U"\u0800\uFFFF"},
    {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", U"\U00010000\U0010FFFF", U"\U00010000\U0010FFFF"},
    // Overlong forms, a surrogate, a value above U+10FFFF: the lead byte
    // alone is the maximal subpart, each byte after it one more.
    {"\xC0\xAF", std::nullopt, U"\uFFFD\uFFFD"},
    {"\xE0\x80\xAF", std::nullopt, U"\uFFFD\uFFFD\uFFFD"},
    {"\xED\xA0\x80", std::nullopt, U"\uFFFD\uFFFD\uFFFD"},
    {"\xF4\x90\x80\x80", std::nullopt, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    // A sequence cut short is one ill-formed sequence, up to what follows.
    {"\xE2\x82", std::nullopt, U"\uFFFD"},
    {"\xF0\x9F\x98"
     "a",
     std::nullopt, U"\uFFFDa"},
    // Bytes that start nothing.
    {"\x80", std::nullopt, U"\uFFFD"},
    {"a\xF5\xFF", std::nullopt, U"a\uFFFD\uFFFD"},
};

TEST(Utf8, DecodesStrictlyAndWithReplacement) {
  for (const auto& c : CASES) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(utf8::decode(c.bytes), c.strict);
    EXPECT_EQ(utf8::is_valid(c.bytes), c.strict.has_value());
    EXPECT_EQ(utf8::decode_replacing(c.bytes), c.replacing);
    if (c.strict) {
      EXPECT_EQ(utf8::encode(*c.strict), c.bytes);
    }
  }
}

TEST(Utf8, FirstCodePointTellsItsLength) {
  const auto first = utf8::decode_first("\xF0\x9F\x98\x80!");
  EXPECT_EQ(first.code_point, U'\U0001F600');
  EXPECT_EQ(first.length, 4u);
  const auto cut = utf8::decode_first(
      "\xE2\x82"
      "a");
  EXPECT_EQ(cut.code_point, std::nullopt);
  EXPECT_EQ(cut.length, 2u);
  const auto empty = utf8::decode_first("");
  EXPECT_EQ(empty.code_point, std::nullopt);
  EXPECT_EQ(empty.length, 0u);
}

}  // namespace
}  // namespace korvane::platform
