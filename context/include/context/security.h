// The security policy of the pages the shell serves from the embedded assets:
// the content-security policy text and the security switches.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::context {

// The stored content-security policy: seven directives joined by "; ".
extern const std::string_view CONTENT_SECURITY_POLICY;

// How pages reach the page bridge. Brownfield: directly, with no isolation
// frame between page and shell and no isolation key.
enum class IsolationPattern { Brownfield };

// The shell's scheme that serves local files.
struct AssetProtocol {
  bool enabled = false;
  std::vector<std::string> paths;
};

struct SecurityPolicy {
  std::optional<std::string> csp;
  std::optional<std::string> dev_csp;
  bool freeze_prototype = false;
  // When on, the policy is sent exactly as stored, without nonce and hash
  // sources.
  bool keep_policy_as_stored = false;
  AssetProtocol asset_protocol;
  IsolationPattern isolation_pattern = IsolationPattern::Brownfield;
  // Identifiers of capabilities declared in the configuration itself.
  std::vector<std::string> capability_list;
  // Extra response headers for served pages, by header name.
  std::optional<std::map<std::string, std::string>> header_overrides;
};

}  // namespace korvane::context
