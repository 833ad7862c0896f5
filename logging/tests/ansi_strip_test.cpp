#include "logging/ansi_strip.h"

#include <gtest/gtest.h>

#include <utility>

namespace korvane::logging {
namespace {

TEST(StripAnsi, RemovesEverySequenceAndKeepsTheText) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {"\x1B[1;31mred\x1B[0m", "red"},
      {"\x1B[?25lhidden cursor", "hidden cursor"},
      {"a\x1B]0;title\x07"
       "b",
       "ab"},
      {"a\x1B]8;;http://x\x1B\\link\x1B]8;;\x1B\\"
       "b",
       "alinkb"},
      {"a\x1BPdevice\x1B\\"
       "b",
       "ab"},
      {"a\x1B(Bb", "ab"},
      {"a\x1B"
       "cb",
       "ab"},
      {"\x1B\x1B[0mx", "x"},
      // Unfinished at the end of the text.
      {"a\x1B", "a"},
      {"a\x1B[31", "a"},
      {"a\x1B]title", "a"},
      // A byte that cannot belong to the sequence ends it and stays.
      {"a\x1B[3\nb", "a\nb"},
      {"caf\xC3\xA9 \xE2\x9C\x93", "caf\xC3\xA9 \xE2\x9C\x93"},
  };
  for (const auto& [input, expected] : cases) {
    std::string text = input;
    strip_ansi(text);
    EXPECT_EQ(text, expected) << ::testing::PrintToString(input);
  }
}

TEST(StripAnsi, LeavesTheTextBeforeTheStartAlone) {
  std::string text = "\x1B[1mkeep\x1B[0m|\x1B[1mdrop\x1B[0m";
  strip_ansi(text, text.find('|'));
  EXPECT_EQ(text, "\x1B[1mkeep\x1B[0m|drop");
}

}  // namespace
}  // namespace korvane::logging
