// UTF-8 text to code points and back, and the identifier code points that
// a ":name" group may use.
#pragma once

#include <string>
#include <string_view>

namespace korvane::platform::urlpattern {

// Each ill-formed UTF-8 sequence becomes U+FFFD.
std::u32string to_code_points(std::string_view utf8);
std::string to_utf8(std::u32string_view code_points);

// The IdentifierStart (first) or IdentifierPart set of ECMAScript.
bool is_valid_name_code_point(char32_t code_point, bool first);

}  // namespace korvane::platform::urlpattern
