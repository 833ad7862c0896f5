#include "platform/semver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::platform {
namespace {

struct ValidCase {
  std::string text;
  SemanticVersion expected;
};

TEST(Semver, ParsesValidTextsAndWritesThemBack) {
  const std::vector<ValidCase> cases = {
      {"1.0.0", {1, 0, 0, {}, {}}},
      {"0.0.0", {0, 0, 0, {}, {}}},
      {"10.20.30", {10, 20, 30, {}, {}}},
      {"18446744073709551615.0.1", {18446744073709551615ULL, 0, 1, {}, {}}},
      {"1.2.3-alpha", {1, 2, 3, {"alpha"}, {}}},
      {"1.2.3-alpha.1", {1, 2, 3, {"alpha", "1"}, {}}},
      {"1.2.3-0.3.7", {1, 2, 3, {"0", "3", "7"}, {}}},
      {"1.2.3-x-y-z.--", {1, 2, 3, {"x-y-z", "--"}, {}}},
      {"1.2.3-0alpha.01a", {1, 2, 3, {"0alpha", "01a"}, {}}},
      {"1.2.3+001", {1, 2, 3, {}, {"001"}}},
      {"1.2.3+exp.sha.5114f85", {1, 2, 3, {}, {"exp", "sha", "5114f85"}}},
      {"1.0.0-rc.1+build.1-2", {1, 0, 0, {"rc", "1"}, {"build", "1-2"}}},
      {"1.0.0-beta+exp-x", {1, 0, 0, {"beta"}, {"exp-x"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_semver(c.text);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
    EXPECT_EQ(*parsed, c.expected);
    EXPECT_EQ(to_string(*parsed), c.text);
  }
}

struct InvalidCase {
  std::string text;
  std::string message_part;
};

TEST(Semver, RejectsInvalidTextsWithAReason) {
  const std::vector<InvalidCase> cases = {
      {"", "expected digits for the major number"},
      {"1", "expected '.' after the major number"},
      {"1.0", "expected '.' after the minor number"},
      {"1.0.", "expected digits for the patch number"},
      {"1..0", "expected digits for the minor number"},
      {".1.0", "expected digits for the major number"},
      {"01.0.0", "leading zero in the major number"},
      {"1.00.0", "leading zero in the minor number"},
      {"1.0.01", "leading zero in the patch number"},
      {"18446744073709551616.0.0", "the major number does not fit in 64 bits"},
      {"1.99999999999999999999.0", "the minor number does not fit in 64 bits"},
      {"1.0.0-", "empty pre-release identifier"},
      {"1.0.0-alpha.", "empty pre-release identifier"},
      {"1.0.0-alpha..1", "empty pre-release identifier"},
      {"1.0.0-01", "leading zero in the numeric pre-release identifier \"01\""},
      {"1.0.0-rc.00", "leading zero in the numeric pre-release identifier \"00\""},
      {"1.0.0+", "empty build metadata identifier"},
      {"1.0.0+a..b", "empty build metadata identifier"},
      {"1.0.0-+b", "empty pre-release identifier"},
      {"1.0.0-a_b", "unexpected character '_' in the pre-release"},
      {"1.0.0+b+c", "unexpected character '+' in the build metadata"},
      {"1.0.0 ", "unexpected character ' ' after the version"},
      {" 1.0.0", "expected digits for the major number"},
      {"1.0.0.0", "unexpected character '.' after the version"},
      {"v1.0.0", "expected digits for the major number"},
      {"1.0.0-\xC3\xA9", "unexpected character byte 0xC3 in the pre-release"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_semver(c.text);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_NE(parsed.error().message.find("invalid version \"" + c.text + "\""), std::string::npos)
        << parsed.error().message;
    EXPECT_NE(parsed.error().message.find(c.message_part), std::string::npos)
        << parsed.error().message;
  }
}

}  // namespace
}  // namespace korvane::platform
