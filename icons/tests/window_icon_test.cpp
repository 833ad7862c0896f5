#include "icons/window_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using korvane::icons::window_icon_rgba;
using Pixel = std::array<std::uint8_t, 4>;
constexpr int SIZE = 32;

Pixel pixel(int x, int y) {
  const auto at = static_cast<std::size_t>((y * SIZE + x) * 4);
  Pixel p;
  for (std::size_t i = 0; i < 4; ++i) {
    p[i] = static_cast<std::uint8_t>(window_icon_rgba[at + i]);
  }
  return p;
}

Pixel red(std::uint8_t alpha) {
  return alpha == 0 ? Pixel{0, 0, 0, 0} : Pixel{255, 0, 0, alpha};
}

// The icon as its drawing describes it: a red rounded rectangle over rows 5
// to 26 and columns 2 to 29 with anti-aliased edges and corners, and a white
// play triangle whose edge pixels blend towards red.
std::vector<Pixel> expected_icon() {
  std::vector<Pixel> image(SIZE * SIZE, Pixel{0, 0, 0, 0});
  auto set = [&](int x, int y, Pixel p) { image[static_cast<std::size_t>(y * SIZE + x)] = p; };
  for (int y = 5; y <= 26; ++y) {
    for (int x = 2; x <= 29; ++x) {
      set(x, y, red(255));
    }
  }
  for (int y = 9; y <= 22; ++y) {
    set(2, y, red(64));
    set(29, y, red(64));
  }
  for (int x = 7; x <= 24; ++x) {
    set(x, 5, red(191));
    set(x, 26, red(192));
  }
  const std::map<int, std::array<std::uint8_t, 5>> corners = {
      {5, {0, 0, 16, 111, 159}},     {6, {0, 48, 223, 255, 255}},    {7, {0, 207, 255, 255, 255}},
      {8, {48, 255, 255, 255, 255}}, {23, {48, 255, 255, 255, 255}}, {24, {0, 208, 255, 255, 255}},
      {25, {0, 48, 224, 255, 255}},  {26, {0, 0, 16, 112, 160}},
  };
  for (const auto& [y, alphas] : corners) {
    for (int i = 0; i < 5; ++i) {
      set(2 + i, y, red(alphas[static_cast<std::size_t>(i)]));
      set(31 - (2 + i), y, red(alphas[static_cast<std::size_t>(i)]));
    }
  }
  const std::map<int, std::vector<std::uint8_t>> triangle = {
      {12, {160, 64}},
      {13, {192, 255, 175, 32}},
      {14, {192, 255, 255, 239, 127}},
      {15, {192, 255, 255, 255, 255, 223, 64}},
      {16, {192, 255, 255, 255, 255, 224, 64}},
      {17, {192, 255, 255, 240, 128}},
      {18, {192, 255, 176, 32}},
      {19, {160, 64}},
  };
  for (const auto& [y, values] : triangle) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      set(13 + static_cast<int>(i), y, Pixel{255, values[i], values[i], 255});
    }
  }
  return image;
}

TEST(WindowIcon, HasThirtyTwoSquarePixelsWith424Transparent) {
  ASSERT_EQ(window_icon_rgba.size(), 4096u);
  int transparent = 0;
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      transparent += pixel(x, y) == Pixel{0, 0, 0, 0};
    }
  }
  EXPECT_EQ(transparent, 424);
}

TEST(WindowIcon, NamedPixels) {
  ASSERT_EQ(window_icon_rgba.size(), 4096u);
  struct Case {
    int x, y;
    Pixel expected;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 0, 0}},         {16, 16, {255, 255, 255, 255}}, {5, 16, {255, 0, 0, 255}},
      {2, 16, {255, 0, 0, 64}},     {29, 16, {255, 0, 0, 64}},      {4, 5, {255, 0, 0, 16}},
      {27, 5, {255, 0, 0, 16}},     {6, 26, {255, 0, 0, 160}},      {25, 26, {255, 0, 0, 160}},
      {15, 5, {255, 0, 0, 191}},    {15, 26, {255, 0, 0, 192}},     {14, 12, {255, 64, 64, 255}},
      {19, 16, {255, 64, 64, 255}}, {20, 16, {255, 0, 0, 255}},     {12, 16, {255, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pixel(c.x, c.y), c.expected) << "pixel (" << c.x << ", " << c.y << ")";
  }
}

TEST(WindowIcon, EveryPixelFollowsTheDrawing) {
  ASSERT_EQ(window_icon_rgba.size(), 4096u);
  const auto expected = expected_icon();
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      EXPECT_EQ(pixel(x, y), expected[static_cast<std::size_t>(y * SIZE + x)])
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
