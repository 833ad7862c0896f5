#pragma once
// A quick parse of the form most addresses take: printable ASCII, a special
// scheme other than file, "//", a domain of letters, digits, "-", "_" and
// ".", an optional port, then path, query and fragment. It gives the record
// that the full parser would give, or nothing for any input outside that
// form, which the full parser then takes.

#include <optional>
#include <string_view>

#include "platform/url.h"

namespace korvane::platform::detail {

std::optional<UrlRecord> parse_common_form(std::string_view input);

}  // namespace korvane::platform::detail
