#include "logging/style.h"

#include <gtest/gtest.h>

#include "test_logger.h"

namespace korvane::logging {
namespace {

struct StyleCase {
  testing::EnvTable env;
  bool terminal;
  LogStyle expected;
};

constexpr auto Always = LogStyle::Always;
constexpr auto Never = LogStyle::Never;

TEST(ColourResolution, FollowsTheFirstRuleThatApplies) {
  const StyleCase cases[] = {
      // The style variable, compared exactly.
      StyleCase{{{"KORVANE_LOG_STYLE", "always"}, {"NO_COLOR", "1"}}, false, Always},
      StyleCase{{{"KORVANE_LOG_STYLE", "never"}, {"CLICOLOR_FORCE", "1"}, {"TERM", "xterm"}},
                true,
                Never},
      StyleCase{{{"KORVANE_LOG_STYLE", "ALWAYS"}}, false, Never},
      StyleCase{{{"KORVANE_LOG_STYLE", "auto"}, {"TERM", "xterm"}}, true, Always},
      StyleCase{{{"KORVANE_LOG_STYLE", ""}, {"TERM", "xterm"}}, true, Always},
      // Automatic colour.
      StyleCase{{{"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "1"}, {"TERM", "xterm"}}, true, Never},
      StyleCase{{{"NO_COLOR", ""}, {"CLICOLOR_FORCE", "1"}}, false, Always},
      StyleCase{{{"CLICOLOR_FORCE", "0"}}, false, Always},
      StyleCase{{{"CLICOLOR_FORCE", ""}, {"TERM", "xterm"}}, false, Never},
      StyleCase{{{"CLICOLOR", "0"}, {"TERM", "xterm"}, {"CI", "true"}}, true, Never},
      StyleCase{{{"TERM", "xterm"}, {"CI", "true"}, {"CLICOLOR", "1"}}, false, Never},
      StyleCase{{{"CLICOLOR", "1"}}, true, Always},
      StyleCase{{{"CLICOLOR", ""}}, true, Always},
      StyleCase{{{"TERM", "xterm-256color"}}, true, Always},
      StyleCase{{{"TERM", ""}}, true, Always},
      StyleCase{{{"TERM", "dumb"}}, true, Never},
      StyleCase{{{"TERM", "dumb"}, {"CI", ""}}, true, Always},
      StyleCase{{}, true, Never},
      StyleCase{{}, false, Never},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.env) + (c.terminal ? " on a terminal" : ""));
    auto captured = std::make_shared<testing::Captured>();
    EXPECT_EQ(testing::test_logger(c.env, captured, c.terminal).style, c.expected);
  }
}

}  // namespace
}  // namespace korvane::logging
