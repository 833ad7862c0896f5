#include "logging/filter.h"

#include <gtest/gtest.h>

#include <array>

#include "test_logger.h"

namespace korvane::logging {
namespace {

using L = LogLevel;

constexpr std::array<std::string_view, 5> kTargets = {"korvane", "korvane::handlers",
                                                      "korvane::handlers::navigation",
                                                      "korvane::handlers::view", "webkit"};

constexpr std::array<LogLevel, 5> kLevels = {L::Error, L::Warn, L::Info, L::Debug, L::Trace};

struct FilterCase {
  std::optional<std::string> text;  // the filter variable; unset when absent
  // The most verbose level enabled for each of kTargets.
  std::array<LogLevel, 5> most_verbose;
  std::vector<std::string> warnings;
  LogLevel max;
  bool has_pattern = false;
};

void check(const FilterCase& c) {
  testing::EnvTable env;
  if (c.text) {
    env["KORVANE_LOG"] = *c.text;
  }
  auto captured = std::make_shared<testing::Captured>();
  const auto logger = testing::test_logger(env, captured);

  std::vector<std::string> expected_warnings;
  for (const auto& warning : c.warnings) {
    expected_warnings.push_back("warning: " + warning + ", ignoring it\n");
  }
  EXPECT_EQ(captured->writes, expected_warnings);
  for (std::size_t t = 0; t < kTargets.size(); ++t) {
    for (const auto level : kLevels) {
      EXPECT_EQ(logger.enabled(level, kTargets[t]), passes(level, c.most_verbose[t]))
          << level_name(level) << " " << kTargets[t];
    }
  }
  EXPECT_EQ(max_level(logger.filter), c.max);
  EXPECT_EQ(logger.filter.pattern != nullptr, c.has_pattern);
}

constexpr std::array<LogLevel, 5> all(LogLevel level) {
  return {level, level, level, level, level};
}

TEST(FilterTexts, EnableLevelsPerTargetAndPrintWarnings) {
  const FilterCase cases[] = {
      FilterCase{std::nullopt, all(L::Info), {}, L::Info},
      FilterCase{"", all(L::Error), {}, L::Error},
      FilterCase{"off", all(L::Off), {}, L::Off},
      FilterCase{"OFF", all(L::Off), {}, L::Off},
      FilterCase{"Info", all(L::Info), {}, L::Info},
      FilterCase{"warn,korvane::handlers=info",
                 {L::Warn, L::Info, L::Info, L::Info, L::Warn},
                 {},
                 L::Info},
      FilterCase{"korvane=", {L::Trace, L::Trace, L::Trace, L::Trace, L::Off}, {}, L::Trace},
      FilterCase{"korvane", {L::Trace, L::Trace, L::Trace, L::Trace, L::Off}, {}, L::Trace},
      FilterCase{"korvane=loud", all(L::Error), {"invalid logging spec 'loud'"}, L::Error},
      FilterCase{"a=b=c", all(L::Error), {"invalid logging spec 'a=b=c'"}, L::Error},
      FilterCase{
          "info/x/y", all(L::Error), {"invalid logging spec 'info/x/y' (too many '/'s)"}, L::Error},
      FilterCase{"info/Failed to", all(L::Info), {}, L::Info, true},
      FilterCase{"info,korvane=warn,korvane=error",
                 {L::Error, L::Error, L::Error, L::Error, L::Info},
                 {},
                 L::Info},
      // The name keeps the space before "=", so it matches none of the targets.
      FilterCase{"korvane = debug", all(L::Off), {}, L::Debug},
      FilterCase{" warn , korvane::handlers::view = error ", all(L::Warn), {}, L::Warn},
      // No "::" boundaries: a name is a plain prefix.
      FilterCase{"korv=debug", {L::Debug, L::Debug, L::Debug, L::Debug, L::Off}, {}, L::Debug},
      // The longest matching name decides, whatever the order of insertion.
      FilterCase{"error,korvane::handlers=trace,korvane=info",
                 {L::Info, L::Trace, L::Trace, L::Trace, L::Error},
                 {},
                 L::Trace},
      FilterCase{"korvane::handlers::view=debug,korvane::handlers=off",
                 {L::Off, L::Off, L::Off, L::Debug, L::Off},
                 {},
                 L::Debug},
      FilterCase{"warn,korvane=LOUD,korvane::handlers=3,x=y=z",
                 all(L::Warn),
                 {"invalid logging spec 'LOUD'", "invalid logging spec '3'",
                  "invalid logging spec 'x=y=z'"},
                 L::Warn},
      FilterCase{"korvane= \t", {L::Trace, L::Trace, L::Trace, L::Trace, L::Off}, {}, L::Trace},
      FilterCase{"korvane=  nope  ", all(L::Error), {"invalid logging spec 'nope'"}, L::Error},
      // Uncoloured, a warning loses the escape sequences of the text it quotes.
      FilterCase{"korvane=\x1b[31mloud\x1b]0;title\x07,a=\x1b[2Jb=c",
                 all(L::Error),
                 {"invalid logging spec 'loud'", "invalid logging spec 'a=b=c'"},
                 L::Error},
      // Unicode white space around items; empty items are skipped.
      FilterCase{"\u3000debug\u00A0,, ,", all(L::Debug), {}, L::Debug},
      // Two directives without a name: the later replaces the earlier.
      FilterCase{"debug,info", all(L::Info), {}, L::Info},
      // An empty name is present, and a prefix of every target.
      FilterCase{"=debug", all(L::Debug), {}, L::Debug},
      FilterCase{"info/(", all(L::Info), {"invalid regex filter - missing ): ("}, L::Info},
      FilterCase{"/", all(L::Error), {}, L::Error, true},
      // Not valid UTF-8: the default filter applies.
      FilterCase{"korvane=debug\xFF", all(L::Info), {}, L::Info},
      FilterCase{"korvane=debug\xED\xA0\x80", all(L::Info), {}, L::Info},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text ? *c.text : "<unset>"));
    check(c);
  }
}

TEST(FilterDirectives, ReplaceInPlaceThenSortStablyByNameLength) {
  using D = LogDirective;
  EXPECT_EQ(parse_filter("info,korvane=warn,korvane=debug").filter.directives,
            (std::vector<D>{{std::nullopt, L::Info}, {"korvane", L::Debug}}));
  EXPECT_EQ(parse_filter("bb=warn,aa=info,c=debug,error,bb=trace").filter.directives,
            (std::vector<D>{
                {std::nullopt, L::Error}, {"c", L::Debug}, {"bb", L::Trace}, {"aa", L::Info}}));
}

TEST(FilterPattern, SearchesAnywhereInTheMessage) {
  const auto filter = parse_filter("info/Failed to|^exact$").filter;
  EXPECT_TRUE(matches(filter, "Failed to run"));
  EXPECT_TRUE(matches(filter, "Menu: Failed to go back"));
  EXPECT_TRUE(matches(filter, "exact"));
  EXPECT_FALSE(matches(filter, "not exact"));
  EXPECT_FALSE(matches(filter, "Starting Korvane application"));
  EXPECT_TRUE(matches(parse_filter("info/").filter, "anything"));
}

}  // namespace
}  // namespace korvane::logging
