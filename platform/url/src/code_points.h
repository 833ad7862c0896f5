#pragma once
// Code-point helpers shared by the URL parser's files: UTF-8 decoding the way
// the WHATWG UTF-8 decoder does it, UTF-8 encoding, percent-encoding one code
// point, and the ASCII classes.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/url.h"

namespace korvane::platform::detail {

// Decodes UTF-8; each maximal invalid subsequence becomes U+FFFD.
std::u32string decode_utf8(std::string_view bytes);

// Writes the UTF-8 form of `code_point` to the front of `bytes`; returns how
// many bytes it takes.
std::size_t utf8_bytes(char32_t code_point, std::array<char, 4>& bytes);
void append_utf8(std::string& out, char32_t code_point);
std::string encode_utf8(std::u32string_view code_points);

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
