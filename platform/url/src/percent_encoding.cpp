#include <array>
#include <string_view>

#include "code_points.h"
#include "platform/url.h"
#include "platform/utf8.h"

namespace korvane::platform {

namespace {

// ASCII code points each set adds to the one it builds on.
constexpr std::string_view kFragmentExtra = " \"<>`";
constexpr std::string_view kQueryExtra = " \"#<>";
constexpr std::string_view kSpecialQueryExtra = "'";
constexpr std::string_view kPathExtra = "?^`{}";
constexpr std::string_view kUserinfoExtra = "/:;=@[\\]^|";
constexpr std::string_view kComponentExtra = "$%&+,";
constexpr std::string_view kFormExtra = "!'()~";

bool in(std::string_view extra, char32_t c) {
  return c < 0x80 && extra.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool in_percent_encode_set(char32_t c, PercentEncodeSet set) {
  if (c <= 0x1F || c > 0x7E) {
    return true;
  }
  switch (set) {
    case PercentEncodeSet::c0_control:
      return false;
    case PercentEncodeSet::fragment:
      return in(kFragmentExtra, c);
    case PercentEncodeSet::query:
      return in(kQueryExtra, c);
    case PercentEncodeSet::special_query:
      return in(kQueryExtra, c) || in(kSpecialQueryExtra, c);
    case PercentEncodeSet::path:
      return in(kQueryExtra, c) || in(kPathExtra, c);
    case PercentEncodeSet::userinfo:
      return in_percent_encode_set(c, PercentEncodeSet::path) || in(kUserinfoExtra, c);
    case PercentEncodeSet::component:
      return in_percent_encode_set(c, PercentEncodeSet::userinfo) || in(kComponentExtra, c);
    case PercentEncodeSet::form_urlencoded:
      return in_percent_encode_set(c, PercentEncodeSet::component) || in(kFormExtra, c);
  }
  return true;
}

namespace detail {

void append_percent_encoded(std::string& out, char32_t c, PercentEncodeSet set,
                            bool space_as_plus) {
  if (space_as_plus && c == U' ') {
    out.push_back('+');
    return;
  }
  if (!in_percent_encode_set(c, set)) {
    out.push_back(static_cast<char>(c));
    return;
  }
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::array<char, 4> bytes{};
  for (const char byte : std::string_view(bytes.data(), utf8::encode(c, bytes))) {
    const auto value = static_cast<unsigned char>(byte);
    out.push_back('%');
    out.push_back(kHex[value >> 4]);
    out.push_back(kHex[value & 0x0F]);
  }
}

}  // namespace detail

std::string percent_encode(std::string_view text, PercentEncodeSet set, bool space_as_plus) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : utf8::decode_replacing(text)) {
    detail::append_percent_encoded(out, c, set, space_as_plus);
  }
  return out;
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '%' && i + 2 < input.size() && detail::is_ascii_hex_digit(input[i + 1]) &&
        detail::is_ascii_hex_digit(input[i + 2])) {
      out.push_back(static_cast<char>(detail::hex_value(input[i + 1]) * 16 +
                                      detail::hex_value(input[i + 2])));
      i += 2;
    } else {
      out.push_back(input[i]);
    }
  }
  return out;
}

}  // namespace korvane::platform
