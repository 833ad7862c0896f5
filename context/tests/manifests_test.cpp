#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "built_context.h"
#include "context/manifest.h"

namespace korvane::context {
namespace {

const PermissionManifests& manifests() {
  return testing::built_context().authority.permission_manifests;
}

struct ModuleCase {
  std::string_view key;
  std::size_t commands;
  std::size_t default_members;
  std::string_view first_member;
};

// In map order.
constexpr ModuleCase MODULES[] = {
    {"clipboard-manager", 6, 0, ""},
    {"core", 0, 9, "core:path:default"},
    {"core:app", 14, 7, "allow-version"},
    {"core:event", 4, 4, "allow-listen"},
    {"core:image", 5, 5, "allow-new"},
    {"core:menu", 22, 22, "allow-new"},
    {"core:path", 8, 8, "allow-resolve-directory"},
    {"core:resources", 1, 1, "allow-close"},
    {"core:tray", 11, 11, "allow-new"},
    {"core:webview", 18, 4, "allow-get-all-webviews"},
    {"core:window", 76, 26, "allow-get-all-windows"},
    {"window-state", 3, 3, "allow-filename"},
};

TEST(PermissionManifests, ModulesInByteOrderWithTheirRulesAndDefaultSets) {
  ASSERT_EQ(manifests().size(), std::size(MODULES));
  std::size_t rules = 0;
  auto manifest = manifests().begin();
  for (const ModuleCase& module : MODULES) {
    SCOPED_TRACE(module.key);
    ASSERT_EQ(manifest->first, module.key);
    const PermissionManifest& m = manifest->second;
    EXPECT_EQ(m.rules.size(), 2 * module.commands);
    rules += m.rules.size();
    ASSERT_TRUE(m.default_set.has_value());
    EXPECT_EQ(m.default_set->identifier, "default");
    EXPECT_EQ(m.default_set->description, "");
    EXPECT_EQ(m.default_set->members.size(), module.default_members);
    if (module.default_members > 0) {
      EXPECT_EQ(m.default_set->members.front(), module.first_member);
    }
    EXPECT_TRUE(m.sets.empty());
    EXPECT_FALSE(m.scope_schema.has_value());
    ++manifest;
  }
  EXPECT_EQ(rules, 336u);
}

// Each command has an allow and a deny rule that differ only in the prefix
// and in which list holds the command; nothing else is set.
TEST(PermissionManifests, EveryRuleCoversOneCommand) {
  for (const auto& [key, manifest] : manifests()) {
    for (const auto& [name, rule] : manifest.rules) {
      SCOPED_TRACE(key + " " + name);
      EXPECT_EQ(name, rule.identifier);
      EXPECT_FALSE(rule.description.has_value());
      EXPECT_FALSE(rule.scope.allow.has_value());
      EXPECT_FALSE(rule.scope.deny.has_value());
      EXPECT_FALSE(rule.platforms.has_value());
      EXPECT_FALSE(rule.version.has_value());
      const bool allow = name.starts_with("allow-");
      ASSERT_TRUE(allow || name.starts_with("deny-"));
      const auto& held = allow ? rule.commands.allow : rule.commands.deny;
      const auto& empty = allow ? rule.commands.deny : rule.commands.allow;
      ASSERT_EQ(held.size(), 1u);
      EXPECT_TRUE(empty.empty());
      std::string hyphenated = held[0];
      std::ranges::replace(hyphenated, '_', '-');
      EXPECT_EQ(name.substr(name.find('-') + 1), hyphenated);
      const std::string twin = (allow ? "deny-" : "allow-") + hyphenated;
      ASSERT_TRUE(manifest.rules.contains(twin));
      const auto& twin_rule = manifest.rules.find(twin)->second;
      EXPECT_EQ(allow ? twin_rule.commands.deny : twin_rule.commands.allow, held);
    }
  }
}

TEST(PermissionManifests, DefaultSetMembers) {
  for (const auto& [key, manifest] : manifests()) {
    SCOPED_TRACE(key);
    const auto& members = manifest.default_set->members;
    EXPECT_EQ(std::set<std::string>(members.begin(), members.end()).size(), members.size());
    for (const std::string& member : members) {
      if (key == "core") {
        ASSERT_TRUE(member.ends_with(":default")) << member;
        const auto target = manifests().find(member.substr(0, member.size() - 8));
        ASSERT_NE(target, manifests().end()) << member;
        EXPECT_TRUE(target->second.default_set.has_value());
      } else {
        EXPECT_TRUE(member.starts_with("allow-")) << member;
        EXPECT_TRUE(manifest.rules.contains(member)) << member;
      }
    }
  }
  EXPECT_TRUE(manifests().find("core")->second.rules.empty());
}

TEST(PermissionManifests, NamedRules) {
  const auto& tray = manifests().find("core:tray")->second.rules;
  const auto& click = tray.find("allow-set-show-menu-on-left-click")->second;
  EXPECT_EQ(click.commands.allow, std::vector<std::string>{"set_show_menu_on_left_click"});
  EXPECT_TRUE(click.commands.deny.empty());

  for (const std::string_view module : {"core:window", "core:resources"}) {
    const auto& rules = manifests().find(module)->second.rules;
    ASSERT_TRUE(rules.contains("deny-close")) << module;
    const auto& close = rules.find("deny-close")->second;
    EXPECT_EQ(close.commands.deny, std::vector<std::string>{"close"});
    EXPECT_TRUE(close.commands.allow.empty());
  }

  const auto& app = manifests().find("core:app")->second.rules;
  EXPECT_EQ(app.begin()->first, "allow-app-hide");
  EXPECT_EQ(app.rbegin()->first, "deny-webshell-version");
  const auto first_deny =
      std::ranges::find_if(app, [](const auto& entry) { return entry.first.starts_with("deny-"); });
  EXPECT_EQ(std::distance(app.begin(), first_deny), 14);
  EXPECT_FALSE(app.contains("allow-set-fullscreen"));
  EXPECT_TRUE(manifests().find("core:window")->second.rules.contains("allow-set-fullscreen"));
}

}  // namespace
}  // namespace korvane::context
