#include <array>
#include <span>
#include <string_view>

#include "context/manifest.h"
#include "module_commands.h"

namespace korvane::context {
namespace {

std::string permission_name(std::string_view prefix, std::string_view command) {
  std::string name;
  name.reserve(prefix.size() + command.size());
  name.append(prefix);
  for (const char c : command) {
    name.push_back(c == '_' ? '-' : c);
  }
  return name;
}

PermissionRule allow_rule(std::string_view command) {
  PermissionRule rule;
  rule.identifier = permission_name("allow-", command);
  rule.commands.allow.emplace_back(command);
  return rule;
}

PermissionRule deny_rule(std::string_view command) {
  PermissionRule rule;
  rule.identifier = permission_name("deny-", command);
  rule.commands.deny.emplace_back(command);
  return rule;
}

}  // namespace

PermissionManifests build_permission_manifests() {
  PermissionManifests manifests;
  for (const ModuleCommands& module : MODULE_COMMANDS) {
    std::map<std::string, PermissionRule, std::less<>> rules;
    for (const std::string_view command : module.commands) {
      auto allow = allow_rule(command);
      auto deny = deny_rule(command);
      rules.emplace(allow.identifier, std::move(allow));
      rules.emplace(deny.identifier, std::move(deny));
    }
    PermissionSet default_set{.identifier = "default", .description = "", .members = {}};
    default_set.members.reserve(module.default_members.size());
    for (const std::string_view member : module.default_members) {
      default_set.members.emplace_back(member);
    }
    manifests.emplace(std::string(module.key),
                      PermissionManifest{.default_set = std::move(default_set),
                                         .rules = std::move(rules),
                                         .sets = {},
                                         .scope_schema = std::nullopt});
  }
  return manifests;
}

}  // namespace korvane::context
