// The saved state of each window: which aspects a save or restore covers
// (`StateFlags`), the record kept per window (`WindowState`) and the map of
// records keyed by window label that the state file holds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace korvane::window_state {

// A bit set of the aspects of a window to save or restore.
enum class StateFlags : std::uint32_t {
  SIZE = 1,
  POSITION = 2,
  MAXIMIZED = 4,
  VISIBLE = 8,
  DECORATIONS = 16,
  FULLSCREEN = 32,
  ALL = 63,
};

constexpr StateFlags operator|(StateFlags a, StateFlags b) {
  return static_cast<StateFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

// True when `set` holds any bit of `flags`.
constexpr bool contains_any(StateFlags set, StateFlags flags) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flags)) != 0;
}

// The flags of `bits`, or nothing when a bit above `ALL` is set.
constexpr std::optional<StateFlags> state_flags_from_bits(std::uint32_t bits) {
  if (bits > static_cast<std::uint32_t>(StateFlags::ALL)) {
    return std::nullopt;
  }
  return static_cast<StateFlags>(bits);
}

// One window's saved state, in the order the file lists the fields. Sizes
// and positions are physical pixels; positions are the outer frame's.
struct WindowState {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t prev_x = 0;  // x before the most recent move
  std::int32_t prev_y = 0;  // y before the most recent move
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;

  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// Window label -> saved state.
using StateMap = std::map<std::string, WindowState>;

}  // namespace korvane::window_state
