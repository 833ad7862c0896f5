#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "context/authority.h"
#include "fault.h"
#include "grants.h"
#include "platform/url.h"
#include "platform/urlpattern.h"

namespace korvane::context {
namespace {

constexpr std::string_view CORE_PREFIX = "core:";
constexpr std::string_view DEFAULT_SET = "default";
constexpr std::size_t BLOCK_SIZE = 1 + REMOTE_ORIGIN_PATTERNS.size();

// One permission that the grant reaches, with the module that holds it.
struct Reached {
  std::string_view module;
  const PermissionRule* rule;
};

class Expansion {
 public:
  Expansion(const PermissionManifests& manifests, const std::source_location& where)
      : manifests_(manifests), where_(where) {}

  // A name of the form "<module key>:<permission or set>". A name that ends
  // in "default" stands for the module's default set.
  void expand(std::string_view name) {
    const auto colon = name.rfind(':');
    if (colon == std::string_view::npos) {
      build_fault(where_, fmt::format("granted permission \"{}\" names no module", name));
    }
    const auto module = name.substr(0, colon);
    const auto entry = name.substr(colon + 1);
    const auto manifest = manifests_.find(module);
    if (manifest == manifests_.end()) {
      build_fault(where_, fmt::format("granted permission \"{}\" names an unknown module", name));
    }
    if (entry == DEFAULT_SET) {
      if (!manifest->second.default_set) {
        build_fault(where_, fmt::format("module \"{}\" has no default set", module));
      }
      expand_set(manifest->first, manifest->second, *manifest->second.default_set);
    } else {
      add_rule(manifest->first, manifest->second, entry);
    }
  }

  const std::vector<Reached>& reached() const { return reached_; }

 private:
  // Members without a colon are permissions of the set's own module; the
  // others name a set of another module.
  void expand_set(std::string_view module, const PermissionManifest& manifest,
                  const PermissionSet& set) {
    for (const std::string& member : set.members) {
      if (member.find(':') == std::string::npos) {
        add_rule(module, manifest, member);
      } else {
        expand(member);
      }
    }
  }

  void add_rule(std::string_view module, const PermissionManifest& manifest,
                std::string_view permission) {
    const auto rule = manifest.rules.find(permission);
    if (rule == manifest.rules.end()) {
      build_fault(where_,
                  fmt::format("module \"{}\" has no permission \"{}\"", module, permission));
    }
    reached_.push_back({module, &rule->second});
  }

  const PermissionManifests& manifests_;
  const std::source_location& where_;
  std::vector<Reached> reached_;
};

std::string command_key(std::string_view module, std::string_view command) {
  if (module.starts_with(CORE_PREFIX)) {
    module.remove_prefix(CORE_PREFIX.size());
  }
  constexpr std::string_view PLUGIN = "plugin:";
  std::string key;
  key.reserve(PLUGIN.size() + module.size() + 1 + command.size());
  key.append(PLUGIN).append(module).append("|").append(command);
  return key;
}

// Paths, queries and fragments that a pattern leaves open match anything.
platform::UrlPatternPtr origin_pattern(std::string_view text, const std::source_location& where) {
  auto pattern = platform::compile_url_pattern(
      text, {.base_url = std::nullopt, .any_unset_path_query_fragment = true});
  if (!pattern) {
    build_fault(where, pattern.error().message);
  }
  return std::move(*pattern);
}

// The patterns every block of grants uses, each compiled once and shared by
// all entries: one compiled URL pattern per remote origin, and the window
// pattern list.
struct BlockPatterns {
  LabelPatterns windows;
  std::array<platform::UrlPatternPtr, REMOTE_ORIGIN_PATTERNS.size()> origins;

  explicit BlockPatterns(const std::source_location& where) : windows(window_patterns(where)) {
    for (std::size_t i = 0; i < origins.size(); ++i) {
      origins[i] = origin_pattern(REMOTE_ORIGIN_PATTERNS[i], where);
    }
  }

  static LabelPatterns window_patterns(const std::source_location& where) {
    auto pattern = platform::compile_glob(GRANTED_WINDOW);
    if (!pattern) {
      build_fault(where, pattern.error().message);
    }
    std::vector<platform::GlobPattern> patterns;
    patterns.reserve(1);
    patterns.push_back(std::move(*pattern));
    return LabelPatterns(std::move(patterns));
  }
};

// The local origin first, then the remote origins in their order.
void append_block(std::vector<CommandGrant>& grants, const BlockPatterns& patterns) {
  grants.push_back(CommandGrant{
      .scope = std::nullopt, .windows = patterns.windows, .webviews = {}, .origin = LocalOrigin{}});
  for (std::size_t i = 0; i < REMOTE_ORIGIN_PATTERNS.size(); ++i) {
    grants.push_back(
        CommandGrant{.scope = std::nullopt,
                     .windows = patterns.windows,
                     .webviews = {},
                     .origin = RemoteOrigin{REMOTE_ORIGIN_PATTERNS[i], patterns.origins[i]}});
  }
}

// What a grant's answer to a call depends on: its origin and the label
// pattern lists it shares with other grants.
struct GrantPatterns {
  bool local;
  const platform::UrlPattern* origin;
  const platform::GlobPattern* windows;
  const platform::GlobPattern* webviews;
  bool operator==(const GrantPatterns&) const = default;
};

// Judges the grants of one key against one call. The calling frame's
// address is parsed once for all of them (an address that does not parse
// matches no remote origin). The grants share a few compiled origin and label
// patterns, so a grant whose patterns are all those of one judged before gets
// that one's answer.
class CallCheck {
 public:
  explicit CallCheck(const CallSite& call)
      : call_(call),
        parsed_(call.local || call.parsed_address != nullptr ? std::unexpected(platform::Error{})
                                                             : platform::parse_url(call.address)),
        address_(parsed_ ? &*parsed_ : call.parsed_address) {}
  CallCheck(const CallCheck&) = delete;
  CallCheck& operator=(const CallCheck&) = delete;

  bool admits(const CommandGrant& grant) {
    const GrantPatterns patterns{.local = std::holds_alternative<LocalOrigin>(grant.origin),
                                 .origin = origin_pattern(grant.origin),
                                 .windows = grant.windows.begin(),
                                 .webviews = grant.webviews.begin()};
    // Blocks of grants repeat the same patterns in the same order, so the
    // search starts after the last answer found.
    for (std::size_t n = 0; n < known_; ++n) {
      std::size_t i = next_ + n;
      if (i >= known_) {
        i -= known_;
      }
      if (judged_[i].patterns == patterns) {
        next_ = i + 1 < known_ ? i + 1 : 0;
        return judged_[i].answer;
      }
    }
    const bool answer =
        origin_matches(patterns) && (any_matches(grant.webviews, call_.webview_label) ||
                                     any_matches(grant.windows, call_.window_label));
    if (known_ < judged_.size()) {
      judged_[known_++] = {patterns, answer};
      next_ = 0;
    }
    return answer;
  }

 private:
  struct Judged {
    GrantPatterns patterns;
    bool answer;
  };

  static const platform::UrlPattern* origin_pattern(const CallOrigin& origin) {
    const auto* remote = std::get_if<RemoteOrigin>(&origin);
    return remote != nullptr ? remote->pattern.get() : nullptr;
  }

  static bool any_matches(const LabelPatterns& patterns, std::string_view label) {
    return std::ranges::any_of(patterns, [&](const platform::GlobPattern& pattern) {
      return platform::glob_matches(pattern, label);
    });
  }

  bool origin_matches(const GrantPatterns& patterns) const {
    if (patterns.local) {
      return call_.local;
    }
    return !call_.local && address_ != nullptr && patterns.origin != nullptr &&
           patterns.origin->test(*address_);
  }

  const CallSite& call_;
  std::expected<platform::Url, platform::Error> parsed_;
  const platform::Url* address_;
  // One block's worth (the local origin and each remote one); the first
  // `known_` are set.
  std::array<Judged, BLOCK_SIZE> judged_;
  std::size_t known_ = 0;
  std::size_t next_ = 0;
};

}  // namespace

AllowedCommandTable build_allowed_command_table(const PermissionManifests& manifests,
                                                std::source_location where) {
  Expansion expansion(manifests, where);
  for (const std::string_view name : GRANTED_PERMISSIONS) {
    expansion.expand(name);
  }

  // The key of each block, in the order the grant reaches them.
  std::vector<std::string> block_keys;
  for (const Reached& reached : expansion.reached()) {
    for (const std::string& command : reached.rule->commands.allow) {
      block_keys.push_back(command_key(reached.module, command));
    }
  }
  std::map<std::string_view, std::size_t> blocks;
  for (const std::string& key : block_keys) {
    ++blocks[key];
  }
  AllowedCommandTable table;
  for (const auto& [key, count] : blocks) {
    std::vector<CommandGrant> grants;
    grants.reserve(count * BLOCK_SIZE);
    table.emplace(std::string(key), std::move(grants));
  }
  const BlockPatterns patterns(where);
  for (const std::string& key : block_keys) {
    append_block(table.find(key)->second, patterns);
  }
  return table;
}

bool grant_matches(const CommandGrant& grant, const CallSite& call) {
  CallCheck check(call);
  return check.admits(grant);
}

std::vector<CommandGrant> matching_grants(const AllowedCommandTable& table, std::string_view key,
                                          const CallSite& call) {
  std::vector<CommandGrant> kept;
  const auto entry = table.find(key);
  if (entry == table.end()) {
    return kept;
  }
  CallCheck check(call);
  const auto& grants = entry->second;
  for (auto grant = grants.begin(); grant != grants.end(); ++grant) {
    if (check.admits(*grant)) {
      // Room for a block's worth at first: one call keeps at most two
      // grants of each block.
      if (kept.empty()) {
        kept.reserve(std::min(BLOCK_SIZE, static_cast<std::size_t>(grants.end() - grant)));
      }
      kept.push_back(*grant);
    }
  }
  return kept;
}

}  // namespace korvane::context
