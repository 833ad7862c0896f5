// The default window icon: the pixels of icons/32x32.png, decoded at build
// time into 32 x 32 RGBA (4 bytes a pixel, rows top to bottom).
#pragma once

#include <cstdint>
#include <string_view>

namespace korvane::icons {

inline constexpr std::uint32_t WINDOW_ICON_SIZE = 32;

extern const std::string_view window_icon_rgba;

}  // namespace korvane::icons
