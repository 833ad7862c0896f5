// The program started in a child process on the headless backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app_test/child_process.h"
#include "app_test/log_capture.h"

namespace korvane {
namespace {

using app_test::LogLine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using Environment = std::map<std::string, std::optional<std::string>>;

const LogLine BANNER{"INFO", "korvane", "Starting Korvane application"};
const LogLine SETTING_UP{"INFO", "korvane", "Setting up application menus and window"};
const LogLine SET_UP{"INFO", "korvane", "Application setup complete"};
const LogLine THREAD_CREATED{"", "", "probe: thread created, stack 8388608"};
const LogLine THREAD_DONE{"", "", "probe: thread done, name \"generated websh\""};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::temp_directory_path() /
            ("korvane-startup-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
  }
  void TearDown() override { std::filesystem::remove_all(home_); }

  // The variables a plain start sees; `extra` adds to them or removes some.
  app_test::ChildResult start(const Environment& extra = {},
                              const std::vector<std::string>& arguments = {}) const {
    Environment environment{
        {"HOME", home_.string()},
        {"XDG_CONFIG_HOME", (home_ / "config").string()},
        {"KORVANE_LOG_STYLE", "never"},
        {"PATH", std::getenv("PATH")},
    };
    for (const auto& [name, value] : extra) {
      environment[name] = value;
    }
    return app_test::run_child(KORVANE_HEADLESS_PROGRAM, arguments, environment);
  }

  std::filesystem::path state_file() const {
    return home_ / "config" / "com.korvane.desktop" / ".window-state.json";
  }

  static Environment probed(Environment extra = {}) {
    extra["LD_PRELOAD"] = KORVANE_STARTUP_PROBE;
    extra["ASAN_OPTIONS"] = "verify_asan_link_order=0";
    return extra;
  }

  std::filesystem::path home_;
};

TEST_F(StartupTest, BannerComesFirstAndOneStartupThreadBuildsTheContext) {
  const auto run = start(probed());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_THAT(app_test::parse_log(run.err),
              ElementsAre(BANNER, THREAD_CREATED, THREAD_DONE, SETTING_UP, SET_UP));
}

TEST_F(StartupTest, ArgumentsChangeNothing) {
  const auto run = start({}, {"--help", "https://example.com/", "-v"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_THAT(app_test::parse_log(run.err), ElementsAre(BANNER, SETTING_UP, SET_UP));
}

TEST_F(StartupTest, WarnFilterHidesTheInfoLines) {
  const auto run = start({{"KORVANE_LOG", "warn"}});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_THAT(run.err, IsEmpty());
}

TEST_F(StartupTest, FailedBuildLogsAndExitsWithStatusOne) {
  const auto run = start({{"KORVANE_HEADLESS_FAIL", "create_event_loop=no display"}});
  EXPECT_EQ(run.exit_status, 1);
  const auto lines = app_test::parse_log(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_EQ(lines[0], BANNER);
  EXPECT_EQ(lines[1].level, "ERROR");
  EXPECT_EQ(lines[1].target, "korvane");
  EXPECT_EQ(lines[1].message, "Failed to run Webshell application: no display");
  EXPECT_FALSE(std::filesystem::exists(state_file()));
}

TEST_F(StartupTest, FailedBuildWithLoggingOffStillExitsWithStatusOne) {
  const auto run = start({{"KORVANE_LOG", "off"}, {"KORVANE_HEADLESS_FAIL", "create_event_loop"}});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_THAT(run.err, IsEmpty());
}

TEST_F(StartupTest, StartupThreadThatCannotBeCreatedAbortsAfterTheBanner) {
  const auto run = start(probed({{"KORVANE_PROBE_FAIL", "1"}}));
  EXPECT_EQ(run.signal, SIGABRT);
  const auto lines = app_test::parse_log(run.err);
  ASSERT_EQ(lines.size(), 3u) << run.err;
  EXPECT_EQ(lines[0], BANNER);
  EXPECT_EQ(lines[1], THREAD_CREATED);
  EXPECT_THAT(lines[2].message,
              StartsWith("unable to create thread with 8MiB stack: Resource temporarily "
                         "unavailable"));
  EXPECT_FALSE(std::filesystem::exists(state_file()));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

TEST_F(StartupTest, MenuCommandsAndTheClipboardFacilityReachTheRunningProgram) {
  const auto run =
      start({{"KORVANE_HEADLESS_SCRIPT",
              "menu always_on_top\n"
              "menu zoom_in\n"
              "menu copy_url\n"
              "clipboard\n"
              "invoke main https://www.youtube.com/ plugin:clipboard-manager|write_text "
              "{\"text\":\"from the page\"}\n"
              "clipboard\n"
              "print main\n"
              "close main"}});
  EXPECT_EQ(run.exit_status, 0);
  const auto out = lines_of(run.out);
  ASSERT_EQ(out.size(), 4u) << run.out;
  EXPECT_EQ(out[0], "https://www.youtube.com/");
  EXPECT_EQ(nlohmann::json::parse(out[1]), (nlohmann::json{{"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(out[2], "from the page");
  const auto window = nlohmann::json::parse(out[3]);
  EXPECT_EQ(window["always_on_top"], true);
  EXPECT_EQ(window["zoom"], 1.1);
  EXPECT_THAT(app_test::parse_log(run.err), ElementsAre(BANNER, SETTING_UP, SET_UP));
}

TEST_F(StartupTest, ClosingTheWindowWritesTheStateFileThatTheNextStartRestores) {
  const auto first =
      start({{"KORVANE_HEADLESS_SCRIPT", "move main 10 20\nresize main 900 600\nclose main"}});
  EXPECT_EQ(first.exit_status, 0);
  EXPECT_THAT(app_test::parse_log(first.err), ElementsAre(BANNER, SETTING_UP, SET_UP));
  std::ifstream file(state_file());
  ASSERT_TRUE(file) << state_file();
  const auto saved = nlohmann::ordered_json::parse(file);
  ASSERT_TRUE(saved.contains("main")) << saved.dump();
  std::vector<std::string> fields;
  for (const auto& [field, value] : saved["main"].items()) {
    fields.push_back(field);
  }
  EXPECT_THAT(fields, ElementsAre("width", "height", "x", "y", "prev_x", "prev_y", "maximized",
                                  "visible", "decorated", "fullscreen"));

  const auto second = start({{"KORVANE_HEADLESS_SCRIPT", "print main\nclose main"}});
  EXPECT_EQ(second.exit_status, 0);
  const auto window = nlohmann::json::parse(second.out);
  EXPECT_EQ(window["x"], 10);
  EXPECT_EQ(window["y"], 20);
  EXPECT_EQ(window["width"], 900);
  EXPECT_EQ(window["height"], 600);
}

}  // namespace
}  // namespace korvane
