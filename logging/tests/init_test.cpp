#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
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
    KV_LOG_ERROR("", "plain");
  });
  EXPECT_EQ(MAX_LOG_LEVEL.load(), LogLevel::Warn);
  EXPECT_EQ(evaluated, 1);
  const auto stamp_end = std::string_view("[2026-12-14T13:18:28Z").size();
  ASSERT_GT(output.size(), 2 * stamp_end);
  EXPECT_TRUE(output.starts_with("warning: invalid logging spec 'loud', ignoring it\n["));
  EXPECT_NE(output.find("Z WARN  korvane] Window 1 not found\n["), std::string::npos);
  EXPECT_TRUE(output.ends_with("Z ERROR] plain\n"));

  EXPECT_DEATH(init_logger("info"), "already installed");
}

TEST(Fatal, WritesTheReportAndAborts) {
  EXPECT_DEATH(fatal("could not create the start-up thread"),
               "^could not create the start-up thread\n$");
}

}  // namespace
}  // namespace korvane::logging
