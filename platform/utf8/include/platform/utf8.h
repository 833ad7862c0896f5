// UTF-8 for every module: one decoder, one encoder. Well-formed UTF-8 has no
// overlong forms, no surrogates and nothing above U+10FFFF; an ill-formed
// sequence is read as its maximal subpart, the way the WHATWG Encoding
// standard's decoder reads it.
//
//   utf8::decode(text)            // nothing when `text` is not well-formed
//   utf8::decode_replacing(text)  // each ill-formed sequence becomes U+FFFD
//   utf8::encode(code_points)
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform::utf8 {

// The first code point of some bytes and how many bytes it takes. An
// ill-formed sequence has no code point and the length of its maximal
// subpart (at least 1); empty bytes have neither.
struct Decoded {
  std::optional<char32_t> code_point;
  std::size_t length;
};

Decoded decode_first(std::string_view bytes);

bool is_valid(std::string_view bytes);
std::optional<std::u32string> decode(std::string_view bytes);
std::u32string decode_replacing(std::string_view bytes);

// Writes the UTF-8 form of `code_point` to the front of `bytes`; returns how
// many bytes it takes.
std::size_t encode(char32_t code_point, std::array<char, 4>& bytes);
void append(std::string& out, char32_t code_point);
std::string encode(std::u32string_view code_points);

}  // namespace korvane::platform::utf8
