// Texts joined at compile time from named constant pieces, so that values
// composed of settings are stored once as constants:
//
//   constexpr std::string_view PREFIX = "https://";
//   constexpr std::string_view SITE = joined<PREFIX, SITE_DOMAIN>;
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace korvane::context::detail {

template <const std::string_view&... Parts>
struct Joined {
  static constexpr std::size_t size = (Parts.size() + ... + 0);
  static constexpr std::array<char, size> chars = [] {
    std::array<char, size> out{};
    std::size_t at = 0;
    for (const std::string_view part : {Parts...}) {
      for (const char c : part) {
        out[at++] = c;
      }
    }
    return out;
  }();
};

template <const std::string_view&... Parts>
inline constexpr std::string_view joined{Joined<Parts...>::chars.data(), Joined<Parts...>::size};

}  // namespace korvane::context::detail
