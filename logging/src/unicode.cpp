#include "logging/unicode.h"

#include <algorithm>
#include <array>

#include "platform/utf8.h"

namespace korvane::logging {
namespace {

constexpr std::array<char32_t, 25> kWhiteSpace = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

bool is_white_space(const platform::utf8::Decoded& decoded) {
  return decoded.code_point && std::find(kWhiteSpace.begin(), kWhiteSpace.end(),
                                         *decoded.code_point) != kWhiteSpace.end();
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
  while (!text.empty()) {
    const auto first = platform::utf8::decode_first(text);
    if (!is_white_space(first)) {
      break;
    }
    text.remove_prefix(first.length);
  }
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    const auto last = platform::utf8::decode_first(text.substr(start));
    if (last.length != text.size() - start || !is_white_space(last)) {
      break;
    }
    text.remove_suffix(last.length);
  }
  return text;
}

}  // namespace korvane::logging
