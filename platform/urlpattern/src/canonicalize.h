// The encoding callbacks: fixed text of each component, canonicalised the
// way the URL parser would write it in a URL.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace korvane::platform::urlpattern {

using Canonical = std::expected<std::string, Error>;

[[nodiscard]] Canonical canonicalize_protocol(std::string_view value);
[[nodiscard]] Canonical canonicalize_username(std::string_view value);
[[nodiscard]] Canonical canonicalize_password(std::string_view value);
[[nodiscard]] Canonical canonicalize_hostname(std::string_view value);
[[nodiscard]] Canonical canonicalize_ipv6_hostname(std::string_view value);
[[nodiscard]] Canonical canonicalize_port(std::string_view value);
[[nodiscard]] Canonical canonicalize_pathname(std::string_view value);
[[nodiscard]] Canonical canonicalize_opaque_pathname(std::string_view value);
[[nodiscard]] Canonical canonicalize_search(std::string_view value);
[[nodiscard]] Canonical canonicalize_hash(std::string_view value);

}  // namespace korvane::platform::urlpattern
