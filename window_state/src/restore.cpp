// Putting a window back as it was saved, or recording it when nothing is.
#include <mutex>

#include "tracking.h"
#include "window_state/facility.h"
#include "window_state/monitors.h"

namespace korvane::window_state {
namespace {

[[nodiscard]] shell::Result<void> show_and_focus(const shell::Window& window) {
  if (auto shown = window.show(); !shown) {
    return shown;
  }
  return window.set_focus();
}

[[nodiscard]] shell::Result<void> apply(const WindowState& saved, const shell::Window& window,
                                        StateFlags flags) {
  if (contains_any(flags, StateFlags::DECORATIONS)) {
    if (auto done = window.set_decorations(saved.decorated); !done) {
      return done;
    }
  }
  if (contains_any(flags, StateFlags::POSITION)) {
    const auto monitors = window.available_monitors();
    if (!monitors) {
      return std::unexpected(monitors.error());
    }
    // A rectangle on a monitor that is gone is left where the shell put it.
    if (touches_a_monitor(saved, *monitors)) {
      // A maximized window goes back to where it was before it was
      // maximized, and is maximized again below.
      const shell::PhysicalPosition position =
          saved.maximized ? shell::PhysicalPosition{saved.prev_x, saved.prev_y}
                          : shell::PhysicalPosition{saved.x, saved.y};
      if (auto done = window.set_position(position); !done) {
        return done;
      }
    }
  }
  if (contains_any(flags, StateFlags::SIZE)) {
    if (auto done = window.set_size({saved.width, saved.height}); !done) {
      return done;
    }
  }
  if (contains_any(flags, StateFlags::MAXIMIZED) && saved.maximized) {
    if (auto done = window.maximize(); !done) {
      return done;
    }
  }
  if (contains_any(flags, StateFlags::FULLSCREEN)) {
    if (auto done = window.set_fullscreen(saved.fullscreen); !done) {
      return done;
    }
  }
  if (contains_any(flags, StateFlags::VISIBLE) && saved.visible) {
    return show_and_focus(window);
  }
  return {};
}

// The window's state as it is now; `prev_x` and `prev_y` stay 0.
[[nodiscard]] shell::Result<WindowState> record(const shell::Window& window, StateFlags flags) {
  WindowState state;
  if (contains_any(flags, StateFlags::SIZE)) {
    const auto size = window.inner_size();
    if (!size) {
      return std::unexpected(size.error());
    }
    state.width = size->width;
    state.height = size->height;
  }
  if (contains_any(flags, StateFlags::POSITION)) {
    const auto position = window.outer_position();
    if (!position) {
      return std::unexpected(position.error());
    }
    state.x = position->x;
    state.y = position->y;
  }
  constexpr BooleanAspect aspects[] = {
      {StateFlags::MAXIMIZED, &shell::Window::is_maximized, &WindowState::maximized},
      {StateFlags::VISIBLE, &shell::Window::is_visible, &WindowState::visible},
      {StateFlags::DECORATIONS, &shell::Window::is_decorated, &WindowState::decorated},
      {StateFlags::FULLSCREEN, &shell::Window::is_fullscreen, &WindowState::fullscreen},
  };
  if (auto read = read_aspects(window, flags, aspects, state); !read) {
    return std::unexpected(read.error());
  }
  return state;
}

}  // namespace

shell::Result<void> restore_state(FacilityState& state, const shell::Window& window,
                                  StateFlags flags) {
  const std::scoped_lock restoring(state.restoring);
  const std::scoped_lock cache(state.cache.mutex);
  const std::string key = state_key(state.settings, window.label());
  const auto saved = state.cache.states.find(key);
  if (saved != state.cache.states.end() && saved->second != WindowState{}) {
    return apply(saved->second, window, flags);
  }
  const auto recorded = record(window, flags);
  if (!recorded) {
    return std::unexpected(recorded.error());
  }
  state.cache.states.insert_or_assign(key, *recorded);
  if (contains_any(flags, StateFlags::VISIBLE)) {
    return show_and_focus(window);
  }
  return {};
}

}  // namespace korvane::window_state
