// Semantic versions as Semantic Versioning 2.0.0 writes them:
// MAJOR.MINOR.PATCH, then optionally "-" and dot-separated pre-release
// identifiers, then optionally "+" and dot-separated build metadata.
//
//   auto version = korvane::platform::parse_semver("1.0.0-rc.1+build.5");
//   if (version) std::string text = korvane::platform::to_string(*version);
//
// The numbers are unsigned 64-bit with no leading zero; a numeric pre-release
// identifier has no leading zero either; build metadata may have them.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace korvane::platform {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::vector<std::string> build_metadata;

  bool operator==(const SemanticVersion&) const = default;
};

// The version, or why the text is not one, e.g.
// "invalid version \"01.0.0\": leading zero in the major number".
[[nodiscard]] std::expected<SemanticVersion, Error> parse_semver(std::string_view text);

// The standard form: "1.2.3", "1.2.3-alpha.1", "1.2.3+build", "1.2.3-rc+b.7".
std::string to_string(const SemanticVersion& version);

}  // namespace korvane::platform
