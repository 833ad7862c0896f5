#include "window_state/monitors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace korvane::window_state {
namespace {

constexpr std::int32_t I32_MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t I32_MIN = std::numeric_limits<std::int32_t>::min();

struct CornerCase {
  const char* name;
  std::int32_t x, y;
  std::uint32_t width, height;
  bool touches;
};

void PrintTo(const CornerCase& value, std::ostream* out) {
  *out << value.name;
}

class MonitorCorners : public ::testing::TestWithParam<CornerCase> {};

// Two monitors side by side, and one far away at the lowest coordinates.
const std::vector<shell::Monitor> MONITORS = {
    {"left", {0, 0}, {1920, 1080}},
    {"right", {1920, 0}, {1280, 1024}},
    {"corner", {I32_MIN, I32_MIN}, {100, 100}},
};

TEST_P(MonitorCorners, FindsTheRectangleOnAMonitor) {
  const CornerCase& c = GetParam();
  WindowState state;
  state.x = c.x;
  state.y = c.y;
  state.width = c.width;
  state.height = c.height;
  EXPECT_EQ(touches_a_monitor(state, MONITORS), c.touches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorCorners,
    ::testing::Values(CornerCase{"Inside", 100, 100, 800, 600, true},
                      CornerCase{"OnlyTopLeft", 3000, 1000, 800, 600, true},
                      CornerCase{"OnlyTopRight", -700, 1000, 800, 600, true},
                      CornerCase{"OnlyBottomLeft", 3000, -500, 800, 600, true},
                      CornerCase{"OnlyBottomRight", -1000, -800, 1010, 810, true},
                      CornerCase{"CornerOnTheFirstPixel", -800, -600, 800, 600, true},
                      CornerCase{"JustOutsideLeftAndTop", -801, -601, 800, 600, false},
                      CornerCase{"RightEdgeIsOutside", 3200, 0, 10, 10, false},
                      CornerCase{"BottomEdgeIsOutside", 0, 1080, 10, 10, false},
                      CornerCase{"CoversAMonitorWithNoCornerOnIt", -10, -10, 5000, 5000, false},
                      CornerCase{"FarAway", 10000, 10000, 800, 600, false},
                      // x + width wraps round to the lowest coordinates.
                      CornerCase{"SumsWrapAround", I32_MAX - 10, I32_MAX - 10, 100, 100, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonitorCorners, NoMonitorHoldsNothing) {
  EXPECT_FALSE(touches_a_monitor(WindowState{}, {}));
}

}  // namespace
}  // namespace korvane::window_state
