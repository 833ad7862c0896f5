// A picture as raw pixels, the form of the default window icon.
#pragma once

#include <cstdint>
#include <span>

namespace korvane::context {

struct IconImage {
  // Four bytes a pixel (red, green, blue, alpha, not premultiplied), rows
  // from top to bottom, pixels from left to right.
  std::span<const std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

}  // namespace korvane::context
