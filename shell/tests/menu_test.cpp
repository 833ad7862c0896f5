// The menu model as the shell installs and reports it.
#include "shell/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/app_context.h"
#include "shell/builder.h"
#include "shell/headless.h"

namespace korvane::shell {
namespace {

struct MenuTest : ::testing::Test {
  std::vector<std::string> events;
  std::vector<bool> marks_seen;  // the check item's mark when its event arrives
  std::unique_ptr<headless::Session> session;

  void SetUp() override {
    Builder builder;
    builder.on_menu_event([this](App& app, const MenuEvent& event) {
      events.push_back(event.id);
      const auto bar = app.menu();
      const auto* entry = find_menu_entry(*bar, "on_top");
      marks_seen.push_back(std::get<CheckMenuItem>(*entry).checked);
    });
    auto started = headless::start(std::move(builder), context::run_context_build());
    ASSERT_TRUE(started);
    session = std::move(*started);
  }
  void TearDown() override { headless::clear_failures(); }

  App& app() { return session->app(); }

  MenuBar build() {
    auto on_top =
        check_menu_item(app(), "on_top", "Always on Top", true, false, "CmdOrCtrl+Shift+T");
    auto zoom = menu_item(app(), "zoom_in", "Zoom In", true, "CmdOrCtrl+Plus");
    auto bad = menu_item(app(), "odd", "Odd", true, "Hyper+Q");
    auto line = menu_separator(app());
    auto speed = submenu(app(), "Speed", true, {*menu_item(app(), "speed_2", "2x", true)});
    auto view = submenu(app(), "View", true, {*on_top, *line, *zoom, *bad, *speed});
    return *menu_bar(app(), {*view});
  }
};

TEST_F(MenuTest, InstallingReturnsThePreviousBarStartingWithTheDefaultOne) {
  const MenuBar bar = build();
  auto first = app().set_menu(bar);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->has_value());
  ASSERT_EQ((*first)->submenus.size(), 1u);
  EXPECT_EQ((*first)->submenus[0].label, "Korvane");
  auto second = app().set_menu(bar);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, bar);
}

TEST_F(MenuTest, ItemsReportTheirIdAndCheckItemsFlipTheirMarkFirst) {
  const MenuBar bar = build();
  ASSERT_TRUE(app().set_menu(bar));
  const auto& view = bar.submenus[0];
  const auto& separator = std::get<MenuSeparator>(view.entries[1]);
  const auto& speed = std::get<Submenu>(view.entries[4]);

  EXPECT_TRUE(headless::activate_menu_item(app(), "on_top"));
  EXPECT_TRUE(headless::activate_menu_item(app(), "speed_2"));
  EXPECT_TRUE(headless::activate_menu_item(app(), "on_top"));
  EXPECT_FALSE(headless::activate_menu_item(app(), separator.id));
  EXPECT_FALSE(headless::activate_menu_item(app(), speed.id));
  EXPECT_FALSE(headless::activate_menu_item(app(), view.id));
  EXPECT_FALSE(headless::activate_menu_item(app(), "ON_TOP"));
  EXPECT_EQ(events, (std::vector<std::string>{"on_top", "speed_2", "on_top"}));
  EXPECT_EQ(marks_seen, (std::vector<bool>{true, true, false}));
}

TEST_F(MenuTest, EntriesKeepTheirTextsAndGetIdsOfTheirOwn) {
  const MenuBar bar = build();
  const auto& entries = bar.submenus[0].entries;
  const auto& zoom = std::get<MenuItem>(entries[2]);
  EXPECT_EQ(zoom.accelerator_text, "CmdOrCtrl+Plus");
  EXPECT_EQ(zoom.accelerator, (Accelerator{MOD_CONTROL, "=", true}));
  const auto& odd = std::get<MenuItem>(entries[3]);
  EXPECT_EQ(odd.accelerator_text, "Hyper+Q");
  EXPECT_FALSE(odd.accelerator);
  const auto& separator = std::get<MenuSeparator>(entries[1]);
  const auto& speed = std::get<Submenu>(entries[4]);
  EXPECT_FALSE(separator.id.empty());
  EXPECT_NE(separator.id, speed.id);
  EXPECT_NE(speed.id, bar.submenus[0].id);
}

TEST_F(MenuTest, TheDefaultQuitItemEndsTheLoop) {
  const auto bar = app().menu();
  ASSERT_TRUE(bar);
  const auto& quit = std::get<MenuItem>(bar->submenus[0].entries[0]);
  EXPECT_TRUE(headless::activate_menu_item(app(), quit.id));
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(session->running());
}

TEST_F(MenuTest, CreationAndInstallationFailWhenTheBackendDoes) {
  headless::inject_failure("create_menu_entry", "no menus today");
  EXPECT_EQ(menu_item(app(), "a", "A", true).error().message, "no menus today");
  EXPECT_FALSE(menu_separator(app()));
  headless::clear_failures();
  headless::inject_failure("set_menu", "cannot install");
  EXPECT_EQ(app().set_menu(MenuBar{}).error().message, "cannot install");
}

}  // namespace
}  // namespace korvane::shell
