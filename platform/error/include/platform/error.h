// The one error type of the platform pieces (URLs, URL patterns, globs,
// semantic versions): why a text is not what it was read as, a sentence in
// English such as "invalid glob \"[a\": unclosed '['".
#pragma once

#include <string>

namespace korvane::platform {

struct [[nodiscard]] Error {
  std::string message;
};

}  // namespace korvane::platform
