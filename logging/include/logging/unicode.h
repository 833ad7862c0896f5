// The little Unicode the logger needs: checking UTF-8 and trimming white space.
#pragma once

#include <string_view>

namespace korvane::logging {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `text` without the Unicode white space (the White_Space property) at either end.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace korvane::logging
