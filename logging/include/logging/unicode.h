// Trimming the Unicode white space off the ends of a filter's parts.
#pragma once

#include <string_view>

namespace korvane::logging {

// `text` without the Unicode white space (the White_Space property) at either end.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace korvane::logging
