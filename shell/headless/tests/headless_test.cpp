// The headless backend's own contract: what a window manager would do
// (events on moves and resizes), the loop's end and the exit event.
#include "shell/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "bridge/scripts.h"
#include "context/app_context.h"
#include "shell/builder.h"
#include "shell/clipboard.h"
#include "shell/window.h"

namespace korvane::shell {
namespace {

// Records every hook call of a facility as a line of text.
struct Recorder {
  // One entry per hook call, in call order; tests clear it after setup to see only later calls.
  std::vector<std::string> lines;

  // The hooks capture this, so the recorder must outlive the session; each test declares the
  // recorder before the session, so the session is destroyed first.
  Facility facility() {
    Facility f;
    f.name = "recorder";
    f.setup = [this](App&) -> Result<void> {
      lines.push_back("setup");
      return {};
    };
    f.window_ready = [this](App&, const Window& w) { lines.push_back("ready " + w.label()); };
    f.window_event = [this](App&, const Window& w, const WindowEvent& event) {
      std::visit(
          [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, window_event::Moved>) {
              lines.push_back(w.label() + " moved " + std::to_string(e.position.x) + "," +
                              std::to_string(e.position.y));
            } else if constexpr (std::is_same_v<E, window_event::Resized>) {
              lines.push_back(w.label() + " resized " + std::to_string(e.size.width) + "x" +
                              std::to_string(e.size.height));
            } else if constexpr (std::is_same_v<E, window_event::CloseRequested>) {
              lines.push_back(w.label() + " close requested");
            } else {
              // Any event other than Moved, Resized or CloseRequested is recorded as destroyed.
              lines.push_back(w.label() + " destroyed");
            }
          },
          event);
    };
    f.run_event = [this](App&, RunEvent e) {
      // Any run event other than Exit is recorded as loop ready.
      lines.push_back(e == RunEvent::Exit ? "exit" : "loop ready");
    };
    return f;
  }
};

// Monitors for one test; the default single monitor afterwards.
struct ScopedMonitors {
  explicit ScopedMonitors(std::vector<Monitor> monitors) {
    headless::set_monitors(std::move(monitors));
  }
  // Restores a single 1920x1080 monitor at scale 1.0, so later tests see the default layout.
  ~ScopedMonitors() { headless::set_monitors({Monitor{"headless-0", {0, 0}, {1920, 1080}, 1.0}}); }
};

std::unique_ptr<headless::Session> start_with(Recorder& recorder, SetupHook setup = {}) {
  Builder builder;
  builder.facility(recorder.facility()).setup(std::move(setup));
  auto session = headless::start(std::move(builder), context::run_context_build());
  EXPECT_TRUE(session.has_value()) << session.error().message;
  return std::move(*session);
}

// Asks for 800x600 logical; at the default scale of 1.0 that is also the physical size.
Window open_window(App& app, std::string label = "main") {
  auto url = platform::parse_url("https://www.youtube.com");
  auto window =
      WindowBuilder(app, std::move(label), RemoteUrl{*url}).inner_size({800, 600}).build();
  EXPECT_TRUE(window.has_value());
  return *window;
}

TEST(HeadlessBackend, SettersReportMovesAndResizesOnlyWhenTheyChangeSomething) {
  Recorder recorder;
  auto session = start_with(recorder);
  auto window = open_window(session->app());
  recorder.lines.clear();

  ASSERT_TRUE(window.set_position({10, 20}));
  // The repeated position and size produce no second event.
  ASSERT_TRUE(window.set_position({10, 20}));
  ASSERT_TRUE(window.set_size({1000, 700}));
  ASSERT_TRUE(window.set_size({1000, 700}));
  EXPECT_EQ(recorder.lines,
            (std::vector<std::string>{"main moved 10,20", "main resized 1000x700"}));
}

TEST(HeadlessBackend, ExitReachesFacilitiesOnceWhenTheLastWindowCloses) {
  Recorder recorder;
  auto session = start_with(recorder);
  auto first = open_window(session->app(), "first");
  auto second = open_window(session->app(), "second");
  headless::request_close(first);
  // Closing one of two windows leaves the loop running.
  EXPECT_TRUE(session->running());
  headless::request_close(second);
  EXPECT_FALSE(session->running());
  // A step after the loop has ended must not report Exit again; the expected lines hold a single
  // exit, at the end.
  session->step();
  session.reset();
  EXPECT_EQ(recorder.lines,
            (std::vector<std::string>{"setup", "loop ready", "ready first", "ready second",
                                      "first close requested", "first destroyed",
                                      "second close requested", "second destroyed", "exit"}));
}

// The closer facility destroys the window from inside its CloseRequested handler, so the close
// path must not destroy it a second time.
TEST(HeadlessBackend, AWindowDestroyedWhileItsCloseIsReportedIsNotDestroyedAgain) {
  Recorder recorder;
  Builder builder;
  Facility closer;
  closer.name = "closer";
  closer.window_event = [](App&, const Window& w, const WindowEvent& event) {
    if (std::holds_alternative<window_event::CloseRequested>(event)) {
      EXPECT_TRUE(w.destroy());
    }
  };
  builder.facility(recorder.facility()).facility(closer);
  auto session = headless::start(std::move(builder), context::run_context_build());
  ASSERT_TRUE(session.has_value());
  auto first = open_window((*session)->app(), "first");
  auto second = open_window((*session)->app(), "second");
  recorder.lines.clear();

  EXPECT_TRUE(first.close());
  headless::request_close(second);
  EXPECT_FALSE((*session)->running());
  EXPECT_EQ(recorder.lines,
            (std::vector<std::string>{"first close requested", "first destroyed",
                                      "second close requested", "second destroyed", "exit"}));
  // Only the close and the destroy from the handler reach the window; nothing follows them.
  EXPECT_EQ(headless::call_log(first), (std::vector<std::string>{"close", "destroy"}));
}

TEST(HeadlessBackend, MaximizeAndFullscreenFillTheMonitorAndGiveTheOldRectangleBack) {
  const ScopedMonitors monitors({Monitor{"primary", {0, 0}, {1920, 1080}, 2.0},
                                 Monitor{"left", {-1000, 0}, {1000, 800}, 1.0}});
  Recorder recorder;
  auto session = start_with(recorder);
  // Built at 800x600 logical on the primary monitor at scale 2.0, the window is 1600x1200 and sits
  // at (160, -60).
  auto window = open_window(session->app());
  // The window takes the primary monitor's scale and is centred on it; it
  // fills the monitor it is on.
  EXPECT_EQ(*window.inner_size(), (PhysicalSize{1600, 1200}));
  EXPECT_EQ(*window.outer_position(), (PhysicalPosition{160, -60}));
  EXPECT_EQ(*window.scale_factor(), 2.0);
  // (-900, 100) lies on the left monitor, so maximize and fullscreen fill (-1000, 0) 1000x800
  // there.
  ASSERT_TRUE(window.set_position({-900, 100}));
  ASSERT_TRUE(window.set_size({400, 300}));
  recorder.lines.clear();

  ASSERT_TRUE(window.maximize());
  EXPECT_TRUE(*window.is_maximized());
  ASSERT_TRUE(window.unmaximize());
  ASSERT_TRUE(window.set_fullscreen(true));
  // Already fullscreen: no events, and the saved 400x300 rectangle survives for the restore.
  ASSERT_TRUE(window.set_fullscreen(true));
  ASSERT_TRUE(window.set_fullscreen(false));
  EXPECT_EQ(recorder.lines,
            (std::vector<std::string>{"main moved -1000,0", "main resized 1000x800",
                                      "main moved -900,100", "main resized 400x300",
                                      "main moved -1000,0", "main resized 1000x800",
                                      "main moved -900,100", "main resized 400x300"}));
}

TEST(HeadlessBackend, AWindowsThemeIsTheWholeApplications) {
  Recorder recorder;
  auto session = start_with(recorder);
  auto plain = open_window(session->app(), "plain");
  EXPECT_EQ(*plain.theme(), Theme::Light);
  // Building a window with a theme changes what the existing window answers as well.
  auto dark = WindowBuilder(session->app(), "dark", AppUrl{}).theme(Theme::Dark).build();
  ASSERT_TRUE(dark);
  EXPECT_EQ(*plain.theme(), Theme::Dark);
  // An empty app URL resolves to the local page address.
  EXPECT_EQ(dark->current_url()->href(), "korvane://localhost/index.html");
}

TEST(HeadlessBackend, UserMovesAndResizesReportEventsWithoutChangingAnythingElse) {
  Recorder recorder;
  auto session = start_with(recorder);
  auto window = open_window(session->app());
  recorder.lines.clear();
  // Simulated user moves and resizes report the same events as the setters; 0x0 is accepted since
  // no minimum is set.
  headless::user_move(window, {5, 6});
  headless::user_resize(window, {0, 0});
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"main moved 5,6", "main resized 0x0"}));
  EXPECT_EQ(*window.outer_position(), (PhysicalPosition{5, 6}));
}

TEST(HeadlessBackend, ExitAskedByTheAppEndsTheLoopAtTheNextStepOnce) {
  Recorder recorder;
  auto session = start_with(recorder);
  open_window(session->app());
  // The exit request alone does not stop the loop; the next step ends it, and a second step
  // reports nothing new.
  session->app().exit();
  EXPECT_TRUE(session->running());
  session->step();
  session->step();
  EXPECT_FALSE(session->running());
  session.reset();
  EXPECT_EQ(std::count(recorder.lines.begin(), recorder.lines.end(), "exit"), 1);
}

TEST(HeadlessBackend, InjectedFailuresAndClosedWindowsFailTheirOperations) {
  Recorder recorder;
  auto session = start_with(recorder);
  auto window = open_window(session->app());
  // Failures are injected by operation name and reach both window and app operations.
  headless::inject_failure("set_zoom", "zoom refused");
  headless::inject_failure("write_clipboard_text", "no clipboard");
  EXPECT_EQ(window.set_zoom(1.5).error().message, "zoom refused");
  // The refused set_zoom left the zoom untouched.
  EXPECT_EQ(headless::zoom(window), 1.0);
  EXPECT_EQ(session->app().write_clipboard_text("x").error().message, "no clipboard");
  headless::clear_failures();
  EXPECT_TRUE(window.set_zoom(1.5));

  // A second window with the label "main" is refused while the first exists.
  auto again = WindowBuilder(session->app(), "main", AppUrl{}).build();
  EXPECT_FALSE(again);
  headless::inject_failure("build_window", "no windows");
  EXPECT_EQ(WindowBuilder(session->app(), "other", AppUrl{}).build().error().message, "no windows");
  headless::clear_failures();

  ASSERT_TRUE(window.destroy());
  // After destroy the window is gone from the app and each operation fails with the closed
  // message.
  EXPECT_EQ(window.is_fullscreen().error().message, "window `main` is closed");
  EXPECT_FALSE(session->app().get_window("main"));
  // Both set_zoom calls are logged, the refused one too, and so is the failed is_fullscreen.
  EXPECT_EQ(headless::call_log(window),
            (std::vector<std::string>{"set_zoom", "set_zoom", "destroy", "is_fullscreen"}));
}

TEST(HeadlessBackend, DocumentsStartWithThePreludeTheBridgeScriptsThenTheWindowsOwn) {
  Recorder recorder;
  auto session = start_with(recorder);
  auto url = platform::parse_url("https://www.youtube.com");
  auto window = WindowBuilder(session->app(), "main", RemoteUrl{*url})
                    .initialization_script("first()")
                    .initialization_script("second()", false)
                    .build();
  ASSERT_TRUE(window);
  const auto scripts = headless::document_start_scripts(*window);
  // A prelude, three bridge scripts and the window's two scripts.
  ASSERT_EQ(scripts.size(), 6u);
  const std::string key = headless::bridge_key(session->app()).hex();
  // The prelude carries the bridge key, quoted, and the headless post expression in place of its
  // placeholder.
  EXPECT_NE(scripts[0].text.find('"' + key + '"'), std::string::npos);
  EXPECT_NE(scripts[0].text.find("window.__WEBSHELL_HEADLESS_POST__"), std::string::npos);
  EXPECT_EQ(scripts[0].text.find("__WEBSHELL_KEY__"), std::string::npos);
  EXPECT_EQ(scripts[1].text, bridge::core_script);
  EXPECT_EQ(scripts[2].text, bridge::clipboard_script);
  EXPECT_EQ(scripts[3].text, bridge::window_state_script);
  // An initialization script added without a second argument carries true.
  EXPECT_EQ(scripts[4], (InitializationScript{"first()", true}));
  EXPECT_EQ(scripts[5], (InitializationScript{"second()", false}));
  // Parsing the remote address adds the trailing slash.
  EXPECT_EQ(window->current_url()->href(), "https://www.youtube.com/");
}

TEST(HeadlessProgram, RunsTheScriptThenExitsWithStatusZeroAfterTheExitEvent) {
  const auto program = [] {
    // Set inside the lambda, which EXPECT_EXIT runs in a child process, so this test process keeps
    // its environment.
    setenv("KORVANE_HEADLESS_SCRIPT", "menu webshell:none; close main", 1);
    Builder builder;
    Facility f;
    f.name = "witness";
    f.window_event = [](App&, const Window&, const WindowEvent& e) {
      if (std::holds_alternative<window_event::CloseRequested>(e))
        std::fputs("closing\n", stderr);
    };
    f.run_event = [](App&, RunEvent e) {
      if (e == RunEvent::Exit)
        std::fputs("exit seen\n", stderr);
    };
    builder.facility(f).setup([](App& app) -> Result<void> {
      auto url = platform::parse_url("https://www.youtube.com");
      auto window = WindowBuilder(app, "main", RemoteUrl{*url}).build();
      if (!window)
        return std::unexpected(window.error());
      return {};
    });
    (void)std::move(builder).run(context::run_context_build());
  };
  // The unknown menu item is reported and the script goes on; closing the only window ends the
  // loop, the exit event follows and the status is zero.
  EXPECT_EXIT(program(), ::testing::ExitedWithCode(0),
              "no menu item `webshell:none`\nclosing\nexit seen\n");
}

TEST(HeadlessProgram, ScriptCommandsActAndReportOnStandardOutput) {
  // Standard output is sent to a file, since EXPECT_EXIT only matches standard error; the parent
  // reads it after the child exits.
  const std::string out = ::testing::TempDir() + "headless_program_stdout.txt";
  const auto program = [&] {
    if (!std::freopen(out.c_str(), "w", stdout))
      std::exit(2);
    // The first monitor sets the scale of 2.0; the second starts at x 1000 and is 640 wide.
    setenv("KORVANE_HEADLESS_MONITORS", "0,0,1000,800,2;1000,0,640,480", 1);
    setenv("KORVANE_HEADLESS_FAIL", "is_fullscreen=cannot tell", 1);
    setenv("KORVANE_HEADLESS_SCRIPT",
           "resize main 900 700\n"
           "move main 1010 20\n"
           "fullscreen main 1\n"
           "print main\n"
           "invoke main https://www.youtube.com/ plugin:window|set_fullscreen {\"value\": false}\n"
           "invoke main https://example.com/ plugin:app|name\n"
           "invoke main https://www.youtube.com/ plugin:clipboard-manager|write_text {\"text\": "
           "\"a; b\"}\n"
           "invoke main https://www.youtube.com/ plugin:window|is_fullscreen\n"
           "clipboard\n"
           "exit\n"
           "print main\n",
           1);
    Builder builder;
    builder.facility(clipboard::facility()).setup([](App& app) -> Result<void> {
      auto url = platform::parse_url("https://www.youtube.com");
      // The window is moved to (1010, 20), which lies on the second monitor (1000 ≤ 1010 < 1640),
      // so fullscreen fills that one: x 1000, width 640.
      auto window = WindowBuilder(app, "main", RemoteUrl{*url}).inner_size({100, 50}).build();
      if (!window)
        return std::unexpected(window.error());
      return {};
    });
    (void)std::move(builder).run(context::run_context_build());
  };
  EXPECT_EXIT(program(), ::testing::ExitedWithCode(0), "");
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  // Six lines: one print, four invokes and the clipboard. The print after exit produces nothing.
  ASSERT_EQ(lines.size(), 6u);
  const auto state = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(state["scale_factor"], 2.0);
  EXPECT_EQ(state["fullscreen"], true);
  // Fullscreen on the second monitor, where the move put the window.
  EXPECT_EQ(state["x"], 1000);
  EXPECT_EQ(state["width"], 640);
  EXPECT_EQ(lines[1], R"({"ok":true,"value":null})");
  // The same command refused for a page from another origin.
  EXPECT_EQ(lines[2], R"({"ok":false,"value":"Command plugin:app|name not allowed by ACL"})");
  EXPECT_EQ(lines[3], R"({"ok":true,"value":null})");
  // The injected is_fullscreen failure reaches the page as an error value.
  EXPECT_EQ(lines[4], R"({"ok":false,"value":"cannot tell"})");
  // The semicolon inside the JSON text reaches the clipboard intact.
  EXPECT_EQ(lines[5], "a; b");
}

TEST(HeadlessProgram, AFailingSetupHookIsFatalAndABuildFailureIsReturned) {
  const auto program = [](bool fail_build) {
    // Injected in the child process, so only that run sees it.
    if (fail_build)
      headless::inject_failure("create_event_loop", "no loop");
    Builder builder;
    builder.setup([](App&) -> Result<void> { return fail("no window"); });
    auto failed = std::move(builder).run(context::run_context_build());
    std::fprintf(stderr, "returned: %s\n", failed.error().message.c_str());
    std::exit(1);
  };
  // A failure to create the loop is returned from run.
  EXPECT_EXIT(program(true), ::testing::ExitedWithCode(1), "returned: no loop");
  // A failing setup hook ends the process with its message.
  EXPECT_DEATH(program(false), "no window");
}

}  // namespace
}  // namespace korvane::shell
