#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "built_context.h"
#include "context/authority.h"

namespace korvane::context {
namespace {

const AllowedCommandTable& table() {
  return testing::built_context().authority.allowed_commands;
}

const std::vector<std::string_view> REMOTE_PATTERNS = {
    "https://www.youtube.com/*",   "https://youtube.com/*", "https://*.youtube.com/*",
    "https://*.googlevideo.com/*", "https://*.ytimg.com/*", "https://accounts.google.com/*",
};

struct KeyGroup {
  std::string_view module;
  std::vector<std::string_view> commands;
  std::size_t blocks;
};

// Every key of the table by module, with the number of times the grant
// reaches it.
const std::vector<KeyGroup> KEY_GROUPS = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version",
      "webshell_version"},
     1},
    {"clipboard-manager", {"write_text"}, 1},
    {"event", {"emit", "emit_to", "unlisten"}, 1},
    {"event", {"listen"}, 2},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}, 1},
    {"menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"},
     2},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
      "resolve_directory"},
     1},
    {"resources", {"close"}, 1},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
      "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
      "set_visible"},
     1},
    {"webview",
     {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"},
     2},
    {"window",
     {"available_monitors",
      "current_monitor",
      "cursor_position",
      "get_all_windows",
      "inner_position",
      "inner_size",
      "internal_toggle_maximize",
      "is_always_on_top",
      "is_closable",
      "is_decorated",
      "is_enabled",
      "is_focused",
      "is_maximizable",
      "is_maximized",
      "is_minimizable",
      "is_minimized",
      "is_resizable",
      "is_visible",
      "monitor_from_point",
      "outer_position",
      "outer_size",
      "primary_monitor",
      "scale_factor",
      "theme",
      "title"},
     2},
    {"window", {"is_fullscreen"}, 3},
    {"window", {"close", "maximize", "minimize", "set_always_on_top", "set_fullscreen"}, 1},
};

TEST(AllowedCommandTable, KeysAndBlocksOfTheGrant) {
  std::map<std::string, std::size_t> expected;
  for (const KeyGroup& group : KEY_GROUPS) {
    for (const std::string_view command : group.commands) {
      expected.emplace("plugin:" + std::string(group.module) + "|" + std::string(command),
                       group.blocks);
    }
  }
  std::map<std::string, std::size_t> actual;
  std::map<std::size_t, std::size_t> keys_by_blocks;
  std::size_t entries = 0;
  for (const auto& [key, grants] : table()) {
    EXPECT_EQ(grants.size() % 7, 0u) << key;
    actual.emplace(key, grants.size() / 7);
    ++keys_by_blocks[grants.size() / 7];
    entries += grants.size();
    EXPECT_EQ(grants.capacity(), grants.size()) << key;
  }
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(table().size(), 94u);
  EXPECT_EQ(entries, 1036u);
  EXPECT_EQ(keys_by_blocks, (std::map<std::size_t, std::size_t>{{1, 41}, {2, 52}, {3, 1}}));
}

// Every block lists the local origin and then the six remote patterns; every
// entry is for the window "main" only, with no webview pattern and no scope.
TEST(AllowedCommandTable, BlockLayout) {
  std::size_t local = 0;
  std::size_t remote = 0;
  for (const auto& [key, grants] : table()) {
    for (std::size_t i = 0; i < grants.size(); ++i) {
      SCOPED_TRACE(key + " entry " + std::to_string(i));
      const CommandGrant& grant = grants[i];
      EXPECT_FALSE(grant.scope.has_value());
      EXPECT_TRUE(grant.webviews.empty());
      ASSERT_EQ(grant.windows.size(), 1u);
      EXPECT_EQ(grant.windows[0].text, "main");
      EXPECT_EQ(grant.windows[0].tokens.size(), 4u);
      const std::size_t position = i % 7;
      if (position == 0) {
        EXPECT_TRUE(std::holds_alternative<LocalOrigin>(grant.origin));
        ++local;
      } else {
        ASSERT_TRUE(std::holds_alternative<RemoteOrigin>(grant.origin));
        EXPECT_EQ(std::get<RemoteOrigin>(grant.origin).text, REMOTE_PATTERNS[position - 1]);
        ++remote;
      }
    }
  }
  EXPECT_EQ(local, 148u);
  EXPECT_EQ(remote, 888u);
}

// Every granted command has an allow rule in its module's manifest.
TEST(AllowedCommandTable, EveryCommandHasAnAllowRule) {
  const auto& manifests = testing::built_context().authority.permission_manifests;
  std::set<std::string> modules;
  for (const auto& [key, grants] : table()) {
    ASSERT_TRUE(key.starts_with("plugin:")) << key;
    const auto bar = key.find('|');
    ASSERT_NE(bar, std::string::npos) << key;
    const std::string module = key.substr(7, bar - 7);
    const std::string command = key.substr(bar + 1);
    modules.insert(module);
    const auto manifest = manifests.find(module == "clipboard-manager" ? module : "core:" + module);
    ASSERT_NE(manifest, manifests.end()) << key;
    std::string rule = "allow-" + command;
    std::ranges::replace(rule, '_', '-');
    ASSERT_TRUE(manifest->second.rules.contains(rule)) << key;
    EXPECT_EQ(manifest->second.rules.find(rule)->second.commands.allow,
              std::vector<std::string>{command});
  }
  EXPECT_FALSE(modules.contains("window-state"));
}

TEST(AllowedCommandTableDeathTest, AnUnknownPermissionEndsTheBuild) {
  EXPECT_DEATH(build_allowed_command_table(PermissionManifests{}),
               "command_table_test\\.cpp:[0-9]+:[0-9]+.*\"core:default\"");
}

}  // namespace
}  // namespace korvane::context
