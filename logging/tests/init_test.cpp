#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "logging/log.h"

namespace korvane::logging {
namespace {

// Runs `action` with standard error sent to a file; returns what it wrote.
template <typename Action>
std::string stderr_of(Action action) {
  char path[] = "/tmp/korvane-log-XXXXXX";
  const int file = ::mkstemp(path);
  const int saved = ::dup(2);
  ::dup2(file, 2);
  action();
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  ::unlink(path);
  return text.str();
}

TEST(InitLogger, InstallsOnceAndGatesEveryCallSite) {
  int evaluated = 0;
  const auto count = [&] { return ++evaluated; };
  KV_LOG_ERROR("korvane", "{}", count());
  EXPECT_EQ(evaluated, 0) << "nothing passes before the logger is installed";

  ::setenv("KORVANE_LOG", "warn,korvane=loud", 1);
  ::setenv("KORVANE_LOG_STYLE", "never", 1);
  const auto output = stderr_of([&] {
    init_logger("info");
    KV_LOG_INFO("korvane", "not formatted {}", count());
    KV_LOG_WARN("korvane", "Window {} not found", count());
    const fmt::format_string<const std::string&> made_ahead = "{} made ahead";
    std::string label = "format";
    KV_LOG_WARN("korvane", made_ahead, label);
    KV_LOG_ERROR("", "plain");
  });
  EXPECT_EQ(MAX_LOG_LEVEL.load(), LogLevel::Warn);
  EXPECT_EQ(evaluated, 1);
  const std::string stamp = R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ )";
  EXPECT_TRUE(std::regex_match(
      output, std::regex("warning: invalid logging spec 'loud', ignoring it\n" + stamp +
                         R"(WARN  korvane\] Window 1 not found\n)" + stamp +
                         R"(WARN  korvane\] format made ahead\n)" + stamp + R"(ERROR\] plain\n)")))
      << output;

  EXPECT_DEATH(init_logger("info"), "already installed");
}

TEST(Fatal, WritesTheReportAndAborts) {
  EXPECT_DEATH(fatal("could not create the start-up thread"),
               "^could not create the start-up thread\n$");
}

}  // namespace
}  // namespace korvane::logging
