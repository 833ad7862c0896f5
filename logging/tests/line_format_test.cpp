#include <gtest/gtest.h>

#include "test_logger.h"

namespace korvane::logging {
namespace {

using L = LogLevel;

struct LineCase {
  const char* style;  // the style variable
  LogLevel level;
  std::string_view target;
  std::string_view message;
  std::string_view line;
};

void check(const LineCase& c) {
  auto captured = std::make_shared<testing::Captured>();
  const auto logger =
      testing::test_logger({{"KORVANE_LOG", "trace"}, {"KORVANE_LOG_STYLE", c.style}}, captured);
  logger.log(c.level, c.target, "{}", fmt::make_format_args(c.message));
  EXPECT_EQ(captured->writes, std::vector<std::string>{std::string(c.line)});
}

#define GREY "\x1B[90m"
#define RESET "\x1B[0m"
#define STAMP GREY "[" RESET "2026-12-14T13:18:28Z "

TEST(LineFormat, BytesAreExactForEveryLevelAndStyle) {
  const LineCase cases[] = {
      LineCase{"never", L::Info, "korvane", "Starting Korvane application",
               "[2026-12-14T13:18:28Z INFO  korvane] Starting Korvane application\n"},
      LineCase{"never", L::Error, "korvane", "m", "[2026-12-14T13:18:28Z ERROR korvane] m\n"},
      LineCase{"never", L::Warn, "korvane", "m", "[2026-12-14T13:18:28Z WARN  korvane] m\n"},
      LineCase{"never", L::Debug, "korvane", "m", "[2026-12-14T13:18:28Z DEBUG korvane] m\n"},
      LineCase{"never", L::Trace, "korvane", "m", "[2026-12-14T13:18:28Z TRACE korvane] m\n"},
      LineCase{"never", L::Info, "", "m", "[2026-12-14T13:18:28Z INFO ] m\n"},
      LineCase{"never", L::Error, "", "m", "[2026-12-14T13:18:28Z ERROR] m\n"},
      LineCase{"always", L::Error, "korvane", "m",
               STAMP "\x1B[1m\x1B[31mERROR" RESET " korvane" GREY "]" RESET " m\n"},
      LineCase{"always", L::Warn, "korvane", "m",
               STAMP "\x1B[33mWARN " RESET " korvane" GREY "]" RESET " m\n"},
      LineCase{"always", L::Info, "korvane", "m",
               STAMP "\x1B[32mINFO " RESET " korvane" GREY "]" RESET " m\n"},
      LineCase{"always", L::Debug, "korvane", "m",
               STAMP "\x1B[34mDEBUG" RESET " korvane" GREY "]" RESET " m\n"},
      LineCase{"always", L::Trace, "korvane", "m",
               STAMP "\x1B[36mTRACE" RESET " korvane" GREY "]" RESET " m\n"},
      LineCase{"always", L::Info, "", "m", STAMP "\x1B[32mINFO " RESET GREY "]" RESET " m\n"},
      LineCase{"never", L::Warn, "t", "first\nsecond",
               "[2026-12-14T13:18:28Z WARN  t] first\n    second\n"},
      LineCase{"never", L::Warn, "t", "done\n", "[2026-12-14T13:18:28Z WARN  t] done\n    \n"},
      LineCase{"never", L::Warn, "t", "\n\na", "[2026-12-14T13:18:28Z WARN  t] \n    \n    a\n"},
      LineCase{"always", L::Warn, "t", "a\nb",
               STAMP "\x1B[33mWARN " RESET " t" GREY "]" RESET " a\n    b\n"},
      // Uncoloured output carries no escape sequences, not even the message's own.
      LineCase{"never", L::Info, "t", "\x1B[1;31mred\x1B[0m and \x1B]0;title\x07plain",
               "[2026-12-14T13:18:28Z INFO  t] red and plain\n"},
      LineCase{"never", L::Info, "t", "cut \x1B]8;;http://x",
               "[2026-12-14T13:18:28Z INFO  t] cut \n"},
      LineCase{"never", L::Info, "\x1B[1mweb\x1B[0mkit", "m",
               "[2026-12-14T13:18:28Z INFO  webkit] m\n"},
      LineCase{"always", L::Info, "t", "\x1B[1mbold\x1B[0m",
               STAMP "\x1B[32mINFO " RESET " t" GREY "]" RESET " \x1B[1mbold\x1B[0m\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.message));
    check(c);
  }
}

#undef STAMP
#undef RESET
#undef GREY

TEST(LineFormat, FormatsArgumentsIntoTheMessage) {
  auto captured = std::make_shared<testing::Captured>();
  const auto logger = testing::test_logger({{"KORVANE_LOG_STYLE", "never"}}, captured);
  const int failed = 3;
  const std::string_view what = "menu";
  logger.log(L::Error, "korvane::handlers", "{} {} commands failed\n{}",
             fmt::make_format_args(failed, what, "retry"));
  EXPECT_EQ(captured->all(),
            "[2026-12-14T13:18:28Z ERROR korvane::handlers] 3 menu commands failed\n    retry\n");
}

}  // namespace
}  // namespace korvane::logging
