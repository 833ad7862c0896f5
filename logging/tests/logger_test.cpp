#include "logging/logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "test_logger.h"

namespace korvane::logging {
namespace {

using L = LogLevel;

std::vector<std::string> messages(testing::Captured& captured) {
  std::vector<std::string> out;
  for (const auto& line : captured.writes) {
    out.push_back(line.substr(line.find("] ") + 2));
  }
  return out;
}

void log_text(const Logger& logger, LogLevel level, std::string_view message) {
  logger.log(level, "korvane", "{}", fmt::make_format_args(message));
}

TEST(Logger, PatternKeepsOnlyMatchingMessagesOfEnabledLevels) {
  auto captured = std::make_shared<testing::Captured>();
  const auto logger = testing::test_logger({{"KORVANE_LOG", "info/Failed to"}}, captured);
  log_text(logger, L::Info, "Starting Korvane application");
  log_text(logger, L::Error, "Failed to run Webshell application: x");
  log_text(logger, L::Debug, "Failed to but too verbose");
  log_text(logger, L::Warn, "Menu: Failed to\ngo back");
  EXPECT_EQ(messages(*captured),
            (std::vector<std::string>{"Failed to run Webshell application: x\n",
                                      "Menu: Failed to\n    go back\n"}));
}

TEST(Logger, LosesOnlyALineThatCannotBeFormatted) {
  auto captured = std::make_shared<testing::Captured>();
  const auto logger = testing::test_logger({}, captured);
  logger.log(L::Info, "korvane", "broken {", {});
  log_text(logger, L::Info, "after");
  EXPECT_EQ(messages(*captured), std::vector<std::string>{"after\n"});
}

// Logs a line of its own while it is being formatted.
struct Reentrant {
  const Logger* logger;
};

}  // namespace
}  // namespace korvane::logging

template <>
struct fmt::formatter<korvane::logging::Reentrant> : fmt::formatter<std::string_view> {
  auto format(const korvane::logging::Reentrant& value, fmt::format_context& context) const {
    korvane::logging::log_text(*value.logger, korvane::logging::LogLevel::Warn, "inner");
    return fmt::formatter<std::string_view>::format("outer", context);
  }
};

namespace korvane::logging {
namespace {

TEST(Logger, ReenteredWhileFormattingKeepsBothLinesWhole) {
  auto captured = std::make_shared<testing::Captured>();
  const auto logger = testing::test_logger({}, captured);
  const Reentrant value{&logger};
  logger.log(L::Info, "korvane", "before {} after", fmt::make_format_args(value));
  log_text(logger, L::Info, "next");
  EXPECT_EQ(messages(*captured),
            (std::vector<std::string>{"inner\n", "before outer after\n", "next\n"}));
}

// Logs from its destructor, when the thread's own buffer is already gone.
struct LogsAtThreadExit {
  const Logger* logger = nullptr;
  ~LogsAtThreadExit() {
    if (logger != nullptr) {
      log_text(*logger, L::Info, "at exit");
    }
  }
};

thread_local LogsAtThreadExit logs_at_exit;

TEST(Logger, LogsWhileItsThreadIsExiting) {
  auto captured = std::make_shared<testing::Captured>();
  const auto logger = testing::test_logger({}, captured);
  std::thread([&] {
    logs_at_exit.logger = &logger;  // constructed before the thread's line buffer
    log_text(logger, L::Info, "running");
  }).join();
  EXPECT_EQ(messages(*captured), (std::vector<std::string>{"running\n", "at exit\n"}));
}

TEST(Logger, LinesFromManyThreadsArriveWhole) {
  constexpr int kThreads = 8;
  constexpr int kLinesEach = 40;
  constexpr std::size_t kMessageSize = 100'000;  // far above the pipe's atomic size
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  std::string received;
  std::thread reader([&] {
    char chunk[65536];
    for (ssize_t n; (n = ::read(pipe_ends[0], chunk, sizeof chunk)) > 0;) {
      received.append(chunk, static_cast<std::size_t>(n));
    }
  });
  const auto logger = build_logger(
      "info", LoggerSetup{testing::table_environment({{"KORVANE_LOG_STYLE", "never"}}), false,
                          [] { return testing::kFixedTime; }, fd_sink(pipe_ends[1])});
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      const std::string message(kMessageSize, static_cast<char>('a' + t));
      for (int i = 0; i < kLinesEach; ++i) {
        log_text(logger, L::Info, message);
      }
    });
  }
  for (auto& writer : writers) {
    writer.join();
  }
  ::close(pipe_ends[1]);
  reader.join();
  ::close(pipe_ends[0]);

  const std::string prefix = "[2026-12-14T13:18:28Z INFO  korvane] ";
  std::vector<int> lines_of(kThreads, 0);
  std::size_t start = 0;
  while (start < received.size()) {
    const auto end = received.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    const std::string_view line(received.data() + start, end - start);
    ASSERT_TRUE(line.starts_with(prefix));
    const auto body = line.substr(prefix.size());
    ASSERT_EQ(body.size(), kMessageSize);
    ASSERT_EQ(body.find_first_not_of(body[0]), std::string_view::npos);
    ++lines_of[body[0] - 'a'];
    start = end + 1;
  }
  EXPECT_EQ(lines_of, std::vector<int>(kThreads, kLinesEach));
}

}  // namespace
}  // namespace korvane::logging
