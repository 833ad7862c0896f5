#include "window_state/monitors.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace korvane::window_state {
namespace {

struct Point {
  std::int32_t x;
  std::int32_t y;
};

std::int32_t wrapping_add(std::int32_t start, std::uint32_t length) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + length);
}

bool holds(const shell::Monitor& monitor, Point point) {
  return monitor.position.x <= point.x &&
         point.x < wrapping_add(monitor.position.x, monitor.size.width) &&
         monitor.position.y <= point.y &&
         point.y < wrapping_add(monitor.position.y, monitor.size.height);
}

}  // namespace

bool touches_a_monitor(const WindowState& state, std::span<const shell::Monitor> monitors) {
  const std::int32_t right = wrapping_add(state.x, state.width);
  const std::int32_t bottom = wrapping_add(state.y, state.height);
  const std::array<Point, 4> corners{
      {{state.x, state.y}, {right, state.y}, {state.x, bottom}, {right, bottom}}};
  return std::ranges::any_of(monitors, [&corners](const shell::Monitor& monitor) {
    return std::ranges::any_of(corners,
                               [&monitor](Point corner) { return holds(monitor, corner); });
  });
}

}  // namespace korvane::window_state
