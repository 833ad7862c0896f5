#pragma once
// Code-point helpers shared by the URL parser's files: percent-encoding one
// code point, and the ASCII classes.

#include <string>

#include "platform/url.h"

namespace korvane::platform::detail {

// Appends `c`, UTF-8 percent-encoded when it is in `set`.
void append_percent_encoded(std::string& out, char32_t c, PercentEncodeSet set,
                            bool space_as_plus = false);

constexpr bool is_ascii_digit(char32_t c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_ascii_hex_digit(char32_t c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool is_ascii_alpha(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool is_ascii_alphanumeric(char32_t c) {
  return is_ascii_alpha(c) || is_ascii_digit(c);
}
constexpr char32_t ascii_lower(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}
constexpr int hex_value(char32_t c) {
  if (is_ascii_digit(c)) {
    return static_cast<int>(c - '0');
  }
  return static_cast<int>(ascii_lower(c) - 'a') + 10;
}

}  // namespace korvane::platform::detail
