// The package's identity: name, parsed version, authors and description.
#pragma once

#include <string>
#include <string_view>

#include "platform/semver.h"

namespace korvane::context {

struct PackageIdentity {
  // A copy of the product name of its own.
  std::string name;
  platform::SemanticVersion version;
  std::string_view authors;
  std::string_view description;
  // The program's package, its executable's name and the root of its log
  // targets.
  std::string_view package_name;
};

}  // namespace korvane::context
