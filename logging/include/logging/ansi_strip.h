// Removal of ANSI (ECMA-48) escape sequences from text written uncoloured.
#pragma once

#include <cstddef>
#include <string>

namespace korvane::logging {

// Removes, in place, every escape sequence that starts at or after `from`:
// control sequences (ESC "[" ... final byte), control strings (ESC "]", "P",
// "X", "^" or "_" up to BEL or ESC "\", or to the end) and the short ESC forms.
void strip_ansi(std::string& text, std::size_t from = 0);

}  // namespace korvane::logging
