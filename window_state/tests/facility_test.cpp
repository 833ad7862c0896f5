// The facility on the headless backend: what a start restores or records,
// what moves, resizes and close requests keep, and what the exit writes.
#include "window_state/facility.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "bridge/scripts.h"
#include "context/app_context.h"
#include "printers.h"
#include "shell/builder.h"
#include "shell/clipboard.h"
#include "shell/headless.h"
#include "temp_dir.h"
#include "window_state/state_file.h"

namespace korvane::window_state {
namespace {

namespace headless = shell::headless;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// Where the shell places a new 1280x720 window: centred on the monitor.
constexpr shell::PhysicalPosition PLACED{320, 180};

class WindowStateFacility : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    headless::clear_failures();
    headless::set_monitors({{"screen", {0, 0}, {1920, 1080}}});
  }
  void TearDown() override { headless::clear_failures(); }

  std::filesystem::path state_file() const {
    return dir_.path() / "com.korvane.desktop" / ".window-state.json";
  }

  void write_states(const StateMap& states) {
    ASSERT_TRUE(save_state_file(state_file(), states).has_value());
  }

  StateMap written_states() const {
    const auto states = parse_file_text(read_text(state_file()));
    EXPECT_TRUE(states.has_value()) << read_text(state_file());
    return states.value_or(StateMap{});
  }

  WindowState cached(const std::string& label) {
    const std::scoped_lock lock(state_->cache.mutex);
    const auto entry = state_->cache.states.find(label);
    EXPECT_NE(entry, state_->cache.states.end()) << label;
    return entry == state_->cache.states.end() ? WindowState{} : entry->second;
  }

  // Starts the application with the facility and a 1280x720 window `main`.
  void start() {
    state_ = std::make_shared<FacilityState>(settings_);
    facility_ = facility(state_);
    shell::Builder builder;
    builder.facility(facility_).setup([](shell::App& app) -> shell::Result<void> {
      auto window =
          shell::WindowBuilder(app, "main", shell::AppUrl{}).inner_size({1280, 720}).build();
      if (!window) {
        return std::unexpected(window.error());
      }
      return {};
    });
    auto session = headless::start(std::move(builder), context::run_context_build());
    ASSERT_TRUE(session.has_value()) << session.error().text();
    session_ = std::move(*session);
    const auto window = session_->app().get_window("main");
    ASSERT_TRUE(window.has_value());
    main_.emplace(*window);
  }

  // Closes the last window as the user does: the loop ends, the file is written.
  void close_main() {
    headless::request_close(*main_);
    EXPECT_FALSE(session_->running());
  }

  [[nodiscard]] shell::Result<nlohmann::json> command(const std::string& name,
                                                      nlohmann::json args) {
    const std::vector<context::CommandGrant> grants;
    const shell::Invocation call{session_->app(), *main_, "main", name, args, grants};
    return facility_.commands.at(name)(call);
  }

  std::vector<std::string> calls() const { return headless::call_log(*main_); }

  TempDir dir_;
  PluginState settings_;
  std::shared_ptr<FacilityState> state_;
  shell::Facility facility_;
  std::unique_ptr<headless::Session> session_;
  std::optional<shell::Window> main_;
};

bool called(const std::vector<std::string>& log, std::string_view operation) {
  return std::ranges::find(log, operation) != log.end();
}

struct NothingSavedCase {
  const char* name;
  std::optional<std::string> file;  // none: no file
};

void PrintTo(const NothingSavedCase& value, std::ostream* out) {
  *out << value.name;
}

class NothingSaved : public WindowStateFacility,
                     public ::testing::WithParamInterface<NothingSavedCase> {};

TEST_P(NothingSaved, RecordsAndShowsTheWindowAndWritesItAtExit) {
  if (GetParam().file) {
    std::filesystem::create_directories(state_file().parent_path());
    write_text(state_file(), *GetParam().file);
  }
  start();

  const WindowState recorded{1280, 720, PLACED.x, PLACED.y, 0, 0, false, true, true, false};
  EXPECT_EQ(cached("main"), recorded);
  const auto log = calls();
  EXPECT_FALSE(called(log, "set_position") || called(log, "set_size"))
      << ::testing::PrintToString(log);
  const auto shown = std::ranges::find(log, "show");
  ASSERT_NE(shown, log.end());
  EXPECT_NE(std::find(shown, log.end(), "set_focus"), log.end());

  close_main();
  EXPECT_EQ(written_states(), (StateMap{{"main", recorded}}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, NothingSaved,
    ::testing::Values(NothingSavedCase{"NoFile", std::nullopt},
                      NothingSavedCase{"DefaultEntry", to_file_text({{"main", WindowState{}}})},
                      NothingSavedCase{"UnreadableFile", R"({"main": {"width": 1}})"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RestoreCase {
  const char* name;
  WindowState saved;
  std::vector<std::string> calls;  // the window operations of the restore
  shell::PhysicalPosition position;
  shell::PhysicalSize size;
};

void PrintTo(const RestoreCase& value, std::ostream* out) {
  *out << value.name;
}

class SavedState : public WindowStateFacility, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(SavedState, IsAppliedInOrder) {
  const RestoreCase& c = GetParam();
  write_states({{"main", c.saved}, {"other", {1, 2, 3, 4, 5, 6, true, false, false, true}}});
  start();

  EXPECT_EQ(calls(), c.calls);
  EXPECT_EQ(main_->outer_position(), c.position);
  EXPECT_EQ(main_->is_maximized(), c.saved.maximized);
  EXPECT_EQ(main_->is_fullscreen(), c.saved.fullscreen);
  if (!c.saved.maximized && !c.saved.fullscreen) {
    EXPECT_EQ(main_->inner_size(), c.size);
  }
  // The restore's own moves and resizes are not recorded.
  EXPECT_EQ(cached("main"), c.saved);
  close_main();
  EXPECT_EQ(written_states().at("other"),
            (WindowState{1, 2, 3, 4, 5, 6, true, false, false, true}));
}

const std::vector<std::string> SHOWN = {"show", "set_focus"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedState,
    ::testing::Values(
        RestoreCase{"OnAMonitor",
                    {1000, 700, 100, 50, 7, 8, false, true, true, false},
                    std::vector<std::string>{"set_decorations", "available_monitors",
                                             "set_position", "set_size", "set_fullscreen"} +
                        SHOWN,
                    {100, 50},
                    {1000, 700}},
        RestoreCase{"OnADetachedMonitor",
                    {1000, 700, 5000, 50, 0, 0, false, true, true, false},
                    std::vector<std::string>{"set_decorations", "available_monitors", "set_size",
                                             "set_fullscreen"} +
                        SHOWN,
                    PLACED,
                    {1000, 700}},
        RestoreCase{"OnlyTheBottomRightCornerOnAMonitor",
                    {1010, 810, -1000, -800, 0, 0, false, true, true, false},
                    std::vector<std::string>{"set_decorations", "available_monitors",
                                             "set_position", "set_size", "set_fullscreen"} +
                        SHOWN,
                    {-1000, -800},
                    {1010, 810}},
        RestoreCase{
            "MaximizedGoesToItsPreviousPositionFirst",
            {1000, 700, 0, 0, 100, 60, true, true, true, false},
            std::vector<std::string>{"set_decorations", "available_monitors", "set_position",
                                     "set_size", "maximize", "set_fullscreen"} +
                SHOWN,
            {0, 0},
            {}},
        RestoreCase{"MaximizedOnADetachedMonitor",
                    {1000, 700, 5000, 0, 5000, 60, true, true, true, false},
                    std::vector<std::string>{"set_decorations", "available_monitors", "set_size",
                                             "maximize", "set_fullscreen"} +
                        SHOWN,
                    {0, 0},
                    {}},
        RestoreCase{"Fullscreen",
                    {1000, 700, 100, 50, 0, 0, false, true, true, true},
                    std::vector<std::string>{"set_decorations", "available_monitors",
                                             "set_position", "set_size", "set_fullscreen"} +
                        SHOWN,
                    {0, 0},
                    {}},
        RestoreCase{
            "HiddenIsNotShown",
            {1000, 700, 100, 50, 0, 0, false, false, false, false},
            {"set_decorations", "available_monitors", "set_position", "set_size", "set_fullscreen"},
            {100, 50},
            {1000, 700}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowStateFacility, AMaximizedWindowComesBackWhereItWasBeforeMaximizing) {
  start();
  headless::user_move(*main_, {100, 60});
  headless::user_resize(*main_, {1000, 700});
  ASSERT_TRUE(main_->maximize().has_value());
  close_main();

  const WindowState saved = written_states().at("main");
  EXPECT_EQ(saved, (WindowState{1000, 700, 0, 0, 100, 60, true, true, true, false}));

  start();
  EXPECT_TRUE(main_->is_maximized().value_or(false));
  close_main();
  EXPECT_EQ(written_states().at("main"), saved);
}

TEST_F(WindowStateFacility, AMinimizedWindowKeepsItsLastMoveAndResize) {
  start();
  headless::user_move(*main_, {50, 60});
  headless::user_resize(*main_, {900, 600});
  ASSERT_TRUE(main_->minimize().has_value());
  headless::user_move(*main_, {70, 80});
  headless::user_resize(*main_, {300, 200});
  headless::clear_call_log(*main_);
  close_main();

  EXPECT_FALSE(called(calls(), "inner_size") || called(calls(), "outer_position"));
  EXPECT_EQ(written_states().at("main"),
            (WindowState{900, 600, 50, 60, PLACED.x, PLACED.y, false, true, true, false}));
}

TEST_F(WindowStateFacility, AZeroSizeIsKeptFromAResizeButNotFromTheClose) {
  start();
  headless::user_resize(*main_, {800, 0});
  EXPECT_EQ(cached("main").width, 800u);
  EXPECT_EQ(cached("main").height, 0u);

  headless::user_resize(*main_, {900, 600});
  ASSERT_TRUE(main_->minimize().has_value());
  headless::user_resize(*main_, {0, 300});  // not recorded: minimized
  ASSERT_TRUE(main_->unminimize().has_value());
  ASSERT_EQ(main_->inner_size(), (shell::PhysicalSize{0, 300}));
  close_main();

  const WindowState saved = written_states().at("main");
  EXPECT_EQ(saved.width, 900u);
  EXPECT_EQ(saved.height, 600u);
}

TEST_F(WindowStateFacility, AFullscreenWindowIsRecordedLikeAnyOther) {
  start();
  ASSERT_TRUE(main_->set_fullscreen(true).has_value());
  EXPECT_EQ(cached("main"),
            (WindowState{1920, 1080, 0, 0, PLACED.x, PLACED.y, false, true, true, false}));
  close_main();
  EXPECT_EQ(written_states().at("main"),
            (WindowState{1920, 1080, 0, 0, PLACED.x, PLACED.y, false, true, true, true}));

  start();
  EXPECT_TRUE(main_->is_fullscreen().value_or(false));
}

struct EventCase {
  const char* name;
  bool decorated;
  bool resizable;
  bool maximized;
  bool minimized;
  const char* failing_query;  // nullptr: every query answers
  bool move_recorded;
  bool resize_recorded;
};

void PrintTo(const EventCase& value, std::ostream* out) {
  *out << value.name;
}

class MoveAndResize : public WindowStateFacility,
                      public ::testing::WithParamInterface<EventCase> {};

TEST_P(MoveAndResize, IsRecordedUnlessMinimizedOrMaximized) {
  const EventCase& c = GetParam();
  start();
  ASSERT_TRUE(main_->set_decorations(c.decorated).has_value());
  ASSERT_TRUE(main_->set_resizable(c.resizable).has_value());
  if (c.maximized) {
    ASSERT_TRUE(main_->maximize().has_value());
  }
  if (c.minimized) {
    ASSERT_TRUE(main_->minimize().has_value());
  }
  if (c.failing_query != nullptr) {
    headless::inject_failure(c.failing_query, "no answer");
  }

  headless::user_move(*main_, {12, 34});
  headless::user_resize(*main_, {777, 555});
  const WindowState entry = cached("main");
  EXPECT_EQ(entry.x == 12 && entry.y == 34, c.move_recorded);
  EXPECT_EQ(entry.width == 777 && entry.height == 555, c.resize_recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveAndResize,
    ::testing::Values(
        EventCase{"Normal", true, true, false, false, nullptr, true, true},
        EventCase{"Maximized", true, true, true, false, nullptr, true, false},
        EventCase{"MaximizedWithoutFrame", false, true, true, false, nullptr, true, true},
        EventCase{"MaximizedNotResizable", true, false, true, false, nullptr, true, true},
        EventCase{"Minimized", true, true, false, true, nullptr, false, false},
        EventCase{"MaximizedUnanswered", true, true, true, false, "is_maximized", true, true},
        EventCase{"MinimizedUnanswered", true, true, false, true, "is_minimized", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowStateFacility, MovesAndResizesDuringARestoreAreNotRecorded) {
  start();
  const WindowState before = cached("main");
  {
    const std::scoped_lock restoring(state_->restoring);
    headless::user_move(*main_, {10, 20});
    headless::user_resize(*main_, {640, 480});
  }
  EXPECT_EQ(cached("main"), before);

  headless::user_move(*main_, {30, 40});
  headless::user_resize(*main_, {800, 600});
  EXPECT_EQ(cached("main"),
            (WindowState{800, 600, 30, 40, PLACED.x, PLACED.y, false, true, true, false}));
}

TEST_F(WindowStateFacility, AFailingOperationEndsTheRestore) {
  write_states({{"main", {1000, 700, 100, 50, 0, 0, true, true, true, false}}});
  headless::inject_failure("set_size", "no size today");
  start();
  const auto log = calls();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "set_size");
  EXPECT_FALSE(main_->is_maximized().value_or(true));
}

TEST_F(WindowStateFacility, AFailingQueryRecordsOnlyTheDefault) {
  headless::inject_failure("outer_position", "nowhere");
  start();
  EXPECT_EQ(cached("main"), WindowState{});
  EXPECT_FALSE(called(calls(), "show"));
}

TEST_F(WindowStateFacility, UntrackedAndUnrestoredLabels) {
  write_states({{"main", {1000, 700, 100, 50, 0, 0, false, true, true, false}}});
  settings_.skip_initial_state = {"main"};
  start();
  EXPECT_FALSE(called(calls(), "set_size"));
  headless::user_move(*main_, {10, 20});
  EXPECT_EQ(cached("main").x, 10);
  close_main();

  settings_ = PluginState{};
  settings_.denylist = {"main"};
  std::filesystem::remove(state_file());
  start();
  EXPECT_FALSE(called(calls(), "show"));
  headless::user_move(*main_, {30, 40});
  close_main();
  EXPECT_EQ(read_text(state_file()), "{}");
}

TEST_F(WindowStateFacility, Commands) {
  start();
  struct Case {
    const char* command;
    nlohmann::json args;
    std::string error;  // empty: succeeds
  };
  const Case cases[] = {
      {"save_window_state", {{"flags", 64}}, "Invalid state flags bits: 64"},
      {"save_window_state",
       {{"flags", -1}},
       "invalid args `flags` for command `save_window_state`: expected an unsigned 32-bit integer"},
      {"restore_state", {{"label", "nowhere"}}, "Couldn't find window with label: nowhere"},
      {"restore_state", {{"label", "main"}, {"flags", 1000}}, "Invalid state flags bits: 1000"},
      {"restore_state", nlohmann::json::object(),
       "invalid args `label` for command `restore_state`: expected a string `label`"},
      {"restore_state", {{"label", "main"}, {"flags", 63}}, ""},
  };
  for (const Case& c : cases) {
    const auto result = command(c.command, c.args);
    if (c.error.empty()) {
      EXPECT_EQ(result, nlohmann::json(nullptr)) << c.command << " " << c.args;
    } else {
      ASSERT_FALSE(result.has_value()) << c.command << " " << c.args;
      EXPECT_EQ(result.error().text(), c.error);
    }
  }
  EXPECT_EQ(command("filename", nlohmann::json::object()), nlohmann::json(".window-state.json"));

  // Only the size is taken from the window.
  headless::user_move(*main_, {10, 20});
  ASSERT_TRUE(main_->set_size({800, 600}).has_value());
  {
    const std::scoped_lock lock(state_->cache.mutex);
    state_->cache.states["main"] = WindowState{};
  }
  ASSERT_EQ(command("save_window_state", {{"flags", 1}}), nlohmann::json(nullptr));
  EXPECT_EQ(written_states().at("main"),
            (WindowState{800, 600, 0, 0, 0, 0, false, true, true, false}));
}

// Without the context's page-bridge scripts, a page gets the shell's core
// script and then each facility's own, in the order of registration.
TEST_F(WindowStateFacility, BringsItsOwnPageScript) {
  auto context = context::run_context_build();
  context.bridge_scripts.reset();
  shell::Builder builder;
  builder.facility(facility(settings_)).facility(shell::clipboard::facility());
  auto session = headless::start(std::move(builder), std::move(context));
  ASSERT_TRUE(session.has_value()) << session.error().text();
  const auto window = shell::WindowBuilder((*session)->app(), "main", shell::AppUrl{}).build();
  ASSERT_TRUE(window.has_value()) << window.error().text();
  const auto scripts = headless::document_start_scripts(*window);
  ASSERT_EQ(scripts.size(), 4u);
  EXPECT_EQ(scripts[1].text, bridge::core_script);
  EXPECT_EQ(scripts[2].text, bridge::window_state_script);
  EXPECT_EQ(scripts[3].text, bridge::clipboard_script);
}

}  // namespace
}  // namespace korvane::window_state
