// Permission manifests: for each page-bridge module, an allow and a deny rule
// per command and the module's default permission set.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace korvane::context {

struct PermissionSet {
  std::string identifier;
  std::string description;
  // Rule names of the same manifest ("allow-close"), or references to a set
  // of another manifest ("core:window:default"), in stored order.
  std::vector<std::string> members;
};

struct RuleCommands {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

struct RuleScopes {
  std::optional<std::vector<nlohmann::json>> allow;
  std::optional<std::vector<nlohmann::json>> deny;
};

struct PermissionRule {
  // "allow-" or "deny-" and the command's name with hyphens for underscores.
  std::string identifier;
  std::optional<std::string> description;
  RuleCommands commands;
  RuleScopes scope;
  std::optional<std::vector<std::string>> platforms;
  // Never zero when present.
  std::optional<std::uint64_t> version;
};

struct PermissionManifest {
  std::optional<PermissionSet> default_set;
  // By rule identifier.
  std::map<std::string, PermissionRule, std::less<>> rules;
  // Further named sets, by name.
  std::map<std::string, PermissionSet, std::less<>> sets;
  std::optional<nlohmann::json> scope_schema;
};

// By module key: "core:window", "clipboard-manager", ...
using PermissionManifests = std::map<std::string, PermissionManifest, std::less<>>;

// The twelve manifests of the page-bridge modules.
PermissionManifests build_permission_manifests();

}  // namespace korvane::context
