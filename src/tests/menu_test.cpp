// The menu bar as `setup_app` installs it.
#include "app/menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app_test/session.h"
#include "shell/headless.h"

namespace korvane {
namespace {

namespace headless = shell::headless;
using ::testing::ElementsAreArray;

// One line per entry: path, kind, identifier, label, accelerator text and
// state. Separators and submenus carry identifiers of the shell's own.
struct Flatten {
  std::string path;
  std::vector<std::string>& lines;

  static std::string state(bool enabled) { return enabled ? "enabled" : "disabled"; }
  void operator()(const shell::MenuItem& item) const {
    lines.push_back(path + "item " + item.id + " \"" + item.label + "\" " +
                    item.accelerator_text.value_or("-") + " " + state(item.enabled));
  }
  void operator()(const shell::CheckMenuItem& item) const {
    lines.push_back(path + "check " + item.id + " \"" + item.label + "\" " +
                    item.accelerator_text.value_or("-") + " " + state(item.enabled) + " " +
                    (item.checked ? "checked" : "unchecked"));
  }
  void operator()(const shell::MenuSeparator&) const { lines.push_back(path + "separator"); }
  void operator()(const shell::Submenu& menu) const {
    lines.push_back(path + "submenu \"" + menu.label + "\" " + state(menu.enabled));
    for (const auto& entry : menu.entries) {
      std::visit(Flatten{path + menu.label + " / ", lines}, entry);
    }
  }
};

std::vector<std::string> flatten(const shell::MenuBar& bar) {
  std::vector<std::string> lines;
  for (const auto& menu : bar.submenus) {
    Flatten{"", lines}(menu);
  }
  return lines;
}

const std::vector<std::string> MENU_BAR = {
    R"(submenu "View" enabled)",
    R"(View / check always_on_top "Always on Top" CmdOrCtrl+Shift+T enabled unchecked)",
    R"(View / item fullscreen "Enter Fullscreen" CmdOrCtrl+Ctrl+F enabled)",
    R"(View / item pip "Picture-in-Picture" CmdOrCtrl+Shift+P enabled)",
    R"(View / item theater_mode "Theater Mode" T enabled)",
    R"(View / separator)",
    R"(View / item zoom_in "Zoom In" CmdOrCtrl+Plus enabled)",
    R"(View / item zoom_out "Zoom Out" CmdOrCtrl+- enabled)",
    R"(View / item zoom_reset "Actual Size" CmdOrCtrl+0 enabled)",
    R"(submenu "Playback" enabled)",
    R"(Playback / item play_pause "Play/Pause" Space enabled)",
    R"(Playback / item next_video "Next Video" Shift+N enabled)",
    R"(Playback / item mute_toggle "Mute/Unmute" M enabled)",
    R"(Playback / separator)",
    R"(Playback / submenu "Playback Speed" enabled)",
    R"(Playback / Playback Speed / item speed_0.5 "0.5x" - enabled)",
    R"~(Playback / Playback Speed / item speed_1 "1x (Normal)" - enabled)~",
    R"(Playback / Playback Speed / item speed_1.25 "1.25x" - enabled)",
    R"(Playback / Playback Speed / item speed_1.5 "1.5x" - enabled)",
    R"(Playback / Playback Speed / item speed_2 "2x" - enabled)",
    R"(Playback / separator)",
    R"(Playback / item volume_up "Volume Up" Up enabled)",
    R"(Playback / item volume_down "Volume Down" Down enabled)",
    R"(submenu "Navigation" enabled)",
    R"(Navigation / item back "Back" CmdOrCtrl+[ enabled)",
    R"(Navigation / item forward "Forward" CmdOrCtrl+] enabled)",
    R"(Navigation / item reload "Reload" CmdOrCtrl+R enabled)",
    R"(Navigation / item home "Home" CmdOrCtrl+Shift+H enabled)",
    R"(Navigation / separator)",
    R"(Navigation / item quick_search "Search" CmdOrCtrl+K enabled)",
    R"(Navigation / item copy_url "Copy Video URL" CmdOrCtrl+Shift+C enabled)",
};

TEST(MenuBar, IsInstalledAsTheTableSays) {
  headless::clear_failures();
  auto session = app_test::start_program();
  ASSERT_TRUE(session) << session.error().text();
  const auto bar = (*session)->app().menu();
  ASSERT_TRUE(bar);
  EXPECT_THAT(flatten(*bar), ElementsAreArray(MENU_BAR));
}

TEST(MenuBar, FirstFailureEndsTheBuild) {
  headless::clear_failures();
  auto session = app_test::start_program();
  ASSERT_TRUE(session) << session.error().text();
  headless::inject_failure("create_menu_entry", "no menus here");
  const auto built = build_menu((*session)->app());
  headless::clear_failures();
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error().text(), "no menus here");
}

}  // namespace
}  // namespace korvane
