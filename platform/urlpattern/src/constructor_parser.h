// The constructor-string parser: splits "https://host:port/path?query#hash"
// into component pattern strings without canonicalising them.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "platform/urlpattern.h"

namespace korvane::platform::urlpattern {

[[nodiscard]] std::expected<UrlPatternInit, Error> parse_constructor(std::string_view input);

}  // namespace korvane::platform::urlpattern
