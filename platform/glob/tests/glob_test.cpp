#include "platform/glob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::platform {
namespace {

TEST(Glob, PlainLabelCompilesToLiteralsAndMatchesOnlyItself) {
  const auto pattern = compile_glob("main");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->text, "main");
  const std::vector<GlobToken> literals = {glob_token::Literal{U'm'}, glob_token::Literal{U'a'},
                                           glob_token::Literal{U'i'}, glob_token::Literal{U'n'}};
  EXPECT_EQ(pattern->tokens, literals);
  EXPECT_TRUE(glob_matches(*pattern, "main"));
  for (const char* other : {"Main", "MAIN", "main2", "mai", "", "main ", " main", "xmain"}) {
    EXPECT_FALSE(glob_matches(*pattern, other)) << other;
  }
}

TEST(Glob, CompilesEachKindOfToken) {
  const auto pattern = compile_glob("?*[!a-c_]**");
  ASSERT_TRUE(pattern.has_value());
  const std::vector<GlobToken> expected = {glob_token::AnyChar{}, glob_token::AnyRun{},
                                           glob_token::Class{true, {{U'a', U'c'}, {U'_', U'_'}}},
                                           glob_token::AnyPath{}};
  EXPECT_EQ(pattern->tokens, expected);
}

struct MatchCase {
  std::string pattern;
  std::string label;
  bool matches;
};

TEST(Glob, MatchesWholeLabels) {
  const std::vector<MatchCase> cases = {
      {"", "", true},
      {"", "a", false},
      {"win-?", "win-1", true},
      {"win-?", "win-", false},
      {"win-?", "win-12", false},
      {"?", "\xC3\xA9", true},  // one character of two bytes
      {"?", "/", false},
      {"*", "", true},
      {"*", "anything", true},
      {"*", "a/b", false},
      {"main*", "main", true},
      {"main*", "main-2", true},
      {"*main", "sub-main", true},
      {"*main", "main-x", false},
      {"a*b*c", "abc", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"a*b*c", "acb", false},
      {"**", "", true},
      {"**", "a/b/c", true},
      {"a/**", "a/b/c", true},
      {"a/**", "b/c", false},
      {"a/*/c", "a/b/c", true},
      {"a/*/c", "a/b/x/c", false},
      {"a/**/c", "a/b/x/c", true},
      {"[abc]", "b", true},
      {"[abc]", "d", false},
      {"[abc]", "ab", false},
      {"[a-z0-9]x", "7x", true},
      {"[a-z0-9]x", "Qx", false},
      {"[!a-z]", "Q", true},
      {"[!a-z]", "q", false},
      {"[^a-z]", "Q", true},
      {"[!a-z]", "/", false},
      {"[]a]", "]", true},
      {"[!]]", "]", false},
      {"[!]]", "x", true},
      {"[-a]", "-", true},
      {"[a-]", "-", true},
      {"[a-]", "b", false},
      {"[\xC3\xA0-\xC3\xBF]", "\xC3\xA9", true},
      {"main", "ma\xFFn", false},  // not UTF-8
      {"*", "\xFF", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + " vs " + c.label);
    const auto pattern = compile_glob(c.pattern);
    ASSERT_TRUE(pattern.has_value()) << pattern.error().message;
    EXPECT_EQ(glob_matches(*pattern, c.label), c.matches);
  }
}

TEST(Glob, ManyStarsDoNotBacktrackExponentially) {
  const auto pattern = compile_glob("*a*a*a*a*a*a*a*a*a*a*a*a*b");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_FALSE(glob_matches(*pattern, std::string(200, 'a')));
}

TEST(Glob, RejectsMalformedPatterns) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[abc", "unclosed '[' at character 0"},
      {"x[", "unclosed '[' at character 1"},
      {"[]", "unclosed '[' at character 0"},
      {"[!]", "unclosed '[' at character 0"},
      {"[z-a]", "range out of order at character 1"},
      {"a***", "more than two '*' in a row at character 1"},
      {"ma\xFFn", "not UTF-8 text"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    const auto pattern = compile_glob(text);
    ASSERT_FALSE(pattern.has_value());
    EXPECT_EQ(pattern.error().message.find("invalid glob \"" + text + "\""), 0u);
    EXPECT_NE(pattern.error().message.find(why), std::string::npos) << pattern.error().message;
  }
}

}  // namespace
}  // namespace korvane::platform
