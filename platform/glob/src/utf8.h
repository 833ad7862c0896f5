// UTF-8 text to code points, for the glob compiler and matcher.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform::utf8 {

// The code points of `text`, or nothing when it is not valid UTF-8
// (overlong forms, surrogates and values above U+10FFFF are invalid).
std::optional<std::u32string> decode(std::string_view text);

}  // namespace korvane::platform::utf8
