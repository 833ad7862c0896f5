// The identifier code points that a ":name" group may use.
#pragma once

namespace korvane::platform::urlpattern {

// The IdentifierStart (first) or IdentifierPart set of ECMAScript.
bool is_valid_name_code_point(char32_t code_point, bool first);

}  // namespace korvane::platform::urlpattern
