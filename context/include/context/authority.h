// The access policy of the page bridge: the permission manifests, the
// allowed- and denied-command tables (command key to grants) and the scope
// tables. A grant admits a call when its origin and one of its label
// patterns match:
//
//   auto kept = matching_grants(authority.allowed_commands, "plugin:window|is_fullscreen",
//                               {.address = "https://www.youtube.com/watch", .window_label =
//                               "main"});
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "context/manifest.h"
#include "platform/glob.h"
#include "platform/url.h"

namespace korvane::platform {
class UrlPattern;
}

namespace korvane::context {

// The calling page is one the shell serves itself.
struct LocalOrigin {};

// The calling page's address must match `pattern`. Copies share the compiled
// pattern; `text`, the pattern as written, is compiled-in data.
struct RemoteOrigin {
  std::string_view text;
  std::shared_ptr<const platform::UrlPattern> pattern;
};

using CallOrigin = std::variant<LocalOrigin, RemoteOrigin>;

// A list of compiled label patterns that never changes; copies share it.
class LabelPatterns {
 public:
  LabelPatterns() = default;
  explicit LabelPatterns(std::vector<platform::GlobPattern> patterns)
      : patterns_(std::make_shared<const std::vector<platform::GlobPattern>>(std::move(patterns))) {
  }

  std::size_t size() const { return patterns_ ? patterns_->size() : 0; }
  bool empty() const { return size() == 0; }
  const platform::GlobPattern& operator[](std::size_t i) const { return (*patterns_)[i]; }
  const platform::GlobPattern* begin() const { return patterns_ ? patterns_->data() : nullptr; }
  const platform::GlobPattern* end() const { return begin() + size(); }

 private:
  std::shared_ptr<const std::vector<platform::GlobPattern>> patterns_;
};

struct CommandGrant {
  // A key of CommandAuthority::command_scopes.
  std::optional<std::uint64_t> scope;
  LabelPatterns windows;
  LabelPatterns webviews;
  CallOrigin origin;
};

// Command key ("plugin:window|set_fullscreen") to its grants.
using AllowedCommandTable = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

struct ResolvedScope {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

// A lock around cached values that the shell may fill with resolved scope
// objects, one per type.
struct StateStore {
  std::mutex mutex;
  std::map<std::type_index, std::shared_ptr<const void>> values;
};

struct CommandAuthority {
  PermissionManifests permission_manifests;
  AllowedCommandTable allowed_commands;
  AllowedCommandTable denied_commands;
  std::map<std::uint64_t, ResolvedScope> command_scopes;
  std::map<std::string, ResolvedScope> global_scopes;
  std::map<std::uint64_t, std::unique_ptr<StateStore>> command_scope_cache;
  std::unique_ptr<StateStore> global_scope_cache;
};

// The grant of the application's pages resolved through `manifests`: 94
// command keys. Every pattern is compiled here; `where` names the caller in
// fault reports.
AllowedCommandTable build_allowed_command_table(
    const PermissionManifests& manifests,
    std::source_location where = std::source_location::current());

// A page-bridge call as the access check sees it.
struct CallSite {
  // The shell classified the caller as one of its own pages; `address` is
  // then not consulted.
  bool local = false;
  // The address of the calling frame.
  std::string_view address;
  std::string_view window_label;
  std::string_view webview_label;
  // `address` already parsed, when the caller has parsed it for its own use;
  // otherwise the check parses it.
  const platform::Url* parsed_address = nullptr;
};

// Whether the grant's origin matches the call and one of its webview or
// window patterns matches the caller's labels.
bool grant_matches(const CommandGrant& grant, const CallSite& call);

// Copies of the grants under `key` that match the call, in table order. The
// address is parsed once for all of them; one that does not parse matches no
// remote origin.
std::vector<CommandGrant> matching_grants(const AllowedCommandTable& table, std::string_view key,
                                          const CallSite& call);

}  // namespace korvane::context
