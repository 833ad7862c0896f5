// Every menu command on the headless backend, from the menu item to what
// reaches the page, the window, the clipboard and the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app_test/log_capture.h"
#include "app_test/session.h"
#include "handlers/dispatch.h"
#include "handlers/playback.h"
#include "handlers/view.h"
#include "platform/url.h"
#include "shell/headless.h"
#include "shell/window.h"

namespace korvane::handlers {
namespace {

namespace headless = shell::headless;
using app_test::LogLine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string SEARCH_SCRIPT =
    "(()=>{\n"
    "        const input = document.querySelector('input[name=\"search_query\"], "
    "input.ytSearchboxComponentInput');\n"
    "        if (input) { input.focus(); input.select(); }\n"
    "    })()";

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::clear_failures();
    view::ZOOM_LEVEL = 100;
    auto started = app_test::start_program();
    ASSERT_TRUE(started) << started.error().text();
    session_ = std::move(*started);
    window_ = *app().get_window("main");
    headless::clear_call_log(*window_);
  }
  void TearDown() override { headless::clear_failures(); }

  shell::App& app() { return session_->app(); }
  const shell::Window& window() { return *window_; }

  // Activates the item as the user would, with the log captured.
  std::vector<LogLine> activate(const std::string& id) {
    app_test::LogCapture capture;
    EXPECT_TRUE(headless::activate_menu_item(app(), id)) << id;
    return capture.lines();
  }

  std::unique_ptr<headless::Session> session_;
  std::optional<shell::Window> window_;
};

struct ScriptCase {
  std::string id;
  std::string script;
};

TEST_F(CommandsTest, ScriptCommandsEvaluateTheirExactScript) {
  const std::vector<ScriptCase> cases = {
      {"back", "history.back()"},
      {"forward", "history.forward()"},
      {"reload", "location.reload()"},
      {"home", "location.href = 'https://www.youtube.com'"},
      {"quick_search", SEARCH_SCRIPT},
      {"pip",
       "(()=>{const v=document.querySelector('video');document.pictureInPictureElement?"
       "document.exitPictureInPicture():v?.requestPictureInPicture()})()"},
      {"theater_mode", "document.querySelector('.ytp-size-button')?.click()"},
      {"next_video", "document.querySelector('.ytp-next-button')?.click()"},
      {"play_pause",
       "(()=>{const v=document.querySelector('video');v.paused?v.play():v.pause()})()"},
      {"mute_toggle", "(()=>{const v=document.querySelector('video');v.muted=!v.muted})()"},
      {"volume_up",
       "(()=>{const v=document.querySelector('video');v.volume=Math.min(1,v.volume+0.1)})()"},
      {"volume_down",
       "(()=>{const v=document.querySelector('video');v.volume=Math.max(0,v.volume-0.1)})()"},
      {"speed_0.5", "document.querySelector('video').playbackRate=0.5"},
      {"speed_1", "document.querySelector('video').playbackRate=1"},
      {"speed_1.25", "document.querySelector('video').playbackRate=1.25"},
      {"speed_1.5", "document.querySelector('video').playbackRate=1.5"},
      {"speed_2", "document.querySelector('video').playbackRate=2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto before = headless::evaluated_scripts(window()).size();
    EXPECT_THAT(activate(c.id), IsEmpty());
    const auto scripts = headless::evaluated_scripts(window());
    ASSERT_EQ(scripts.size(), before + 1);
    EXPECT_EQ(scripts.back(), c.script);
  }
  EXPECT_EQ(view::ZOOM_LEVEL, 100u);
}

TEST_F(CommandsTest, ToggleCommandsReadTheStateAndSetTheOpposite) {
  EXPECT_THAT(activate("always_on_top"), IsEmpty());
  EXPECT_EQ(window().is_always_on_top(), true);
  EXPECT_THAT(activate("always_on_top"), IsEmpty());
  EXPECT_EQ(window().is_always_on_top(), false);

  EXPECT_THAT(activate("fullscreen"), IsEmpty());
  EXPECT_EQ(window().is_fullscreen(), true);
  EXPECT_THAT(activate("fullscreen"), IsEmpty());
  EXPECT_EQ(window().is_fullscreen(), false);

  EXPECT_THAT(headless::evaluated_scripts(window()), IsEmpty());
}

TEST_F(CommandsTest, CopyUrlCopiesTheSerialisedAddress) {
  headless::set_clipboard_text("old");
  EXPECT_THAT(activate("copy_url"), IsEmpty());
  EXPECT_EQ(headless::clipboard_text(), "https://www.youtube.com/");
}

struct FailureCase {
  std::string id;
  std::string operation;
  std::string target;  // empty when the failure is dropped
  std::string message;
};

TEST_F(CommandsTest, FailuresAreLoggedWithTheirTargetOrDropped) {
  const std::string navigation = "korvane::handlers::navigation";
  const std::string view = "korvane::handlers::view";
  const std::vector<FailureCase> cases = {
      {"back", "eval", navigation, "Failed to navigate back: boom"},
      {"forward", "eval", navigation, "Failed to navigate forward: boom"},
      {"reload", "eval", navigation, "Failed to reload page: boom"},
      {"home", "eval", navigation, "Failed to navigate home: boom"},
      {"quick_search", "eval", navigation, "Failed to focus search: boom"},
      {"copy_url", "current_url", navigation, "Failed to get current URL: boom"},
      {"copy_url", "write_clipboard_text", navigation, "Failed to copy URL to clipboard: boom"},
      {"always_on_top", "is_always_on_top", view, "Failed to get always on top state: boom"},
      {"always_on_top", "set_always_on_top", view, "Failed to toggle always on top: boom"},
      {"fullscreen", "is_fullscreen", view, "Failed to get fullscreen state: boom"},
      {"fullscreen", "set_fullscreen", view, "Failed to toggle fullscreen: boom"},
      {"pip", "eval", view, "Failed to activate Picture-in-Picture: boom"},
      {"zoom_in", "set_zoom", view, "Failed to zoom in: boom"},
      {"zoom_out", "set_zoom", view, "Failed to zoom out: boom"},
      {"zoom_reset", "set_zoom", view, "Failed to reset zoom: boom"},
      {"theater_mode", "eval", "", ""},
      {"next_video", "eval", "", ""},
      {"play_pause", "eval", "", ""},
      {"mute_toggle", "eval", "", ""},
      {"volume_up", "eval", "", ""},
      {"volume_down", "eval", "", ""},
      {"speed_0.5", "eval", "", ""},
      {"speed_1", "eval", "", ""},
      {"speed_1.25", "eval", "", ""},
      {"speed_1.5", "eval", "", ""},
      {"speed_2", "eval", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id + " with " + c.operation + " failing");
    headless::inject_failure(c.operation, "boom");
    const auto lines = activate(c.id);
    headless::clear_failures();
    if (c.target.empty()) {
      EXPECT_THAT(lines, IsEmpty());
    } else {
      EXPECT_THAT(lines, ElementsAre(LogLine{"ERROR", c.target, c.message}));
    }
  }
}

TEST_F(CommandsTest, FailedReadChangesNothing) {
  headless::set_clipboard_text("kept");
  headless::inject_failure("is_always_on_top", "boom");
  headless::inject_failure("is_fullscreen", "boom");
  headless::inject_failure("current_url", "boom");
  activate("always_on_top");
  activate("fullscreen");
  activate("copy_url");
  EXPECT_THAT(headless::call_log(window()),
              ElementsAre("is_always_on_top", "is_fullscreen", "current_url"));
  EXPECT_EQ(headless::clipboard_text(), "kept");
}

TEST_F(CommandsTest, ZoomSteps) {
  std::vector<double> factors;
  for (int i = 0; i < 11; ++i) {
    activate("zoom_in");
    factors.push_back(headless::zoom(window()));
  }
  EXPECT_THAT(factors, ElementsAre(1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0, 2.0));
  EXPECT_EQ(view::ZOOM_LEVEL, 200u);

  activate("zoom_reset");
  EXPECT_EQ(headless::zoom(window()), 1.0);
  factors.clear();
  for (int i = 0; i < 6; ++i) {
    activate("zoom_out");
    factors.push_back(headless::zoom(window()));
  }
  EXPECT_THAT(factors, ElementsAre(0.9, 0.8, 0.7, 0.6, 0.5, 0.5));
  EXPECT_EQ(view::ZOOM_LEVEL, 50u);

  activate("zoom_reset");
  EXPECT_EQ(headless::zoom(window()), 1.0);
  EXPECT_EQ(view::ZOOM_LEVEL, 100u);
}

TEST_F(CommandsTest, FailedZoomKeepsTheStoredLevel) {
  headless::inject_failure("set_zoom", "boom");
  activate("zoom_in");
  activate("zoom_in");
  EXPECT_EQ(view::ZOOM_LEVEL, 120u);
  EXPECT_EQ(headless::zoom(window()), 1.0);
  headless::clear_failures();
  activate("zoom_out");
  EXPECT_EQ(headless::zoom(window()), 1.1);
}

TEST(ZoomLevel, StaysWithinItsBounds) {
  EXPECT_EQ(view::zoomed_in(190), 200u);
  EXPECT_EQ(view::zoomed_in(195), 200u);
  EXPECT_EQ(view::zoomed_in(200), 200u);
  EXPECT_EQ(view::zoomed_out(60), 50u);
  EXPECT_EQ(view::zoomed_out(55), 50u);
  EXPECT_EQ(view::zoomed_out(5), 50u);
  EXPECT_EQ(view::zoomed_out(0), 50u);
}

TEST(PlaybackRate, IsTheShortestDecimalText) {
  EXPECT_EQ(playback::playback_rate_text(0.5f), "0.5");
  EXPECT_EQ(playback::playback_rate_text(1.0f), "1");
  EXPECT_EQ(playback::playback_rate_text(1.25f), "1.25");
  EXPECT_EQ(playback::playback_rate_text(1.5f), "1.5");
  EXPECT_EQ(playback::playback_rate_text(2.0f), "2");
  EXPECT_EQ(playback::playback_rate_text(0.1f), "0.1");
  EXPECT_EQ(playback::playback_rate_text(1e-5f), "0.00001");
}

TEST_F(CommandsTest, IdentifiersMatchExactly) {
  for (const std::string id :
       {"Zoom_in", "ZOOM_IN", "Back", "speed_1.0", "speed_1x", " back", ""}) {
    SCOPED_TRACE(id);
    app_test::LogCapture capture;
    handle_menu_event(app(), shell::MenuEvent{id});
    EXPECT_THAT(capture.lines(), IsEmpty());
  }
  EXPECT_THAT(headless::call_log(window()), IsEmpty());
  EXPECT_THAT(headless::evaluated_scripts(window()), IsEmpty());
  EXPECT_EQ(view::ZOOM_LEVEL, 100u);
}

TEST(MissingWindow, WarnsForEveryIdentifier) {
  view::ZOOM_LEVEL = 100;
  auto builder = app_test::program_builder();
  builder.setup([](shell::App& app) -> shell::Result<void> {
    auto url = platform::parse_url("https://www.youtube.com");
    auto window = shell::WindowBuilder(app, "Main", shell::RemoteUrl{*url}).build();
    if (!window) {
      return std::unexpected(window.error());
    }
    return {};
  });
  auto session = app_test::start_program(std::move(builder));
  ASSERT_TRUE(session) << session.error().text();
  const LogLine warning{"WARN", "korvane::handlers", "Main window not found for menu event"};
  for (const std::string id : {"zoom_in", "copy_url", "not_a_command"}) {
    SCOPED_TRACE(id);
    app_test::LogCapture capture;
    handle_menu_event((*session)->app(), shell::MenuEvent{id});
    EXPECT_THAT(capture.lines(), ElementsAre(warning));
  }
  EXPECT_EQ(view::ZOOM_LEVEL, 100u);
}

}  // namespace
}  // namespace korvane::handlers
