// Following a tracked window: its moves and resizes while it is open, and
// the update of its entry when it is asked to close or the state is saved.
#include "tracking.h"

#include <algorithm>
#include <variant>

namespace korvane::window_state {
namespace {

// A query whose failure counts as `false`.
bool or_false(const shell::Result<bool>& answer) {
  return answer.value_or(false);
}

// A restore holds `restoring` for as long as it runs; the events it causes
// itself are not recorded.
bool restore_running(FacilityState& state) {
  if (!state.restoring.try_lock()) {
    return true;
  }
  state.restoring.unlock();
  return false;
}

void on_moved(FacilityState& state, const shell::Window& window, shell::PhysicalPosition to) {
  if (restore_running(state) || or_false(window.is_minimized())) {
    return;
  }
  const std::scoped_lock lock(state.cache.mutex);
  const auto entry = state.cache.states.find(state_key(state.settings, window.label()));
  if (entry != state.cache.states.end()) {
    entry->second.prev_x = entry->second.x;
    entry->second.prev_y = entry->second.y;
    entry->second.x = to.x;
    entry->second.y = to.y;
  }
}

void on_resized(FacilityState& state, const shell::Window& window, shell::PhysicalSize to) {
  if (restore_running(state)) {
    return;
  }
  // Only a window with a frame that can be resized can be maximized.
  const bool maximized = or_false(window.is_decorated()) && or_false(window.is_resizable()) &&
                         or_false(window.is_maximized());
  if (or_false(window.is_minimized()) || maximized) {
    return;
  }
  const std::scoped_lock lock(state.cache.mutex);
  const auto entry = state.cache.states.find(state_key(state.settings, window.label()));
  if (entry != state.cache.states.end()) {
    entry->second.width = to.width;
    entry->second.height = to.height;
  }
}

void on_close_requested(FacilityState& state, const shell::Window& window) {
  const std::scoped_lock lock(state.cache.mutex);
  const auto entry = state.cache.states.find(state_key(state.settings, window.label()));
  if (entry != state.cache.states.end()) {
    // The window closes either way; what could not be read keeps its value.
    (void)update_from_window(entry->second, window, state.settings.state_flags);
  }
}

}  // namespace

std::string state_key(const PluginState& settings, std::string_view label) {
  return settings.map_label ? settings.map_label(label) : std::string(label);
}

bool is_tracked(const PluginState& settings, std::string_view label) {
  return std::ranges::find(settings.denylist, label) == settings.denylist.end() &&
         (!settings.filter || settings.filter(label));
}

shell::Result<void> read_aspects(const shell::Window& window, StateFlags flags,
                                 std::span<const BooleanAspect> aspects, WindowState& entry) {
  for (const auto& [flag, query, field] : aspects) {
    if (contains_any(flags, flag)) {
      const auto answer = (window.*query)();
      if (!answer) {
        return std::unexpected(answer.error());
      }
      entry.*field = *answer;
    }
  }
  return {};
}

shell::Result<void> update_from_window(WindowState& entry, const shell::Window& window,
                                       StateFlags flags) {
  bool maximized = false;
  if (contains_any(flags, StateFlags::SIZE | StateFlags::POSITION | StateFlags::MAXIMIZED)) {
    const auto answer = window.is_maximized();
    if (!answer) {
      return std::unexpected(answer.error());
    }
    maximized = *answer;
  }
  bool minimized = false;
  if (contains_any(flags, StateFlags::SIZE | StateFlags::POSITION)) {
    const auto answer = window.is_minimized();
    if (!answer) {
      return std::unexpected(answer.error());
    }
    minimized = *answer;
  }

  if (contains_any(flags, StateFlags::MAXIMIZED)) {
    entry.maximized = maximized;
  }
  constexpr BooleanAspect aspects[] = {
      {StateFlags::FULLSCREEN, &shell::Window::is_fullscreen, &WindowState::fullscreen},
      {StateFlags::DECORATIONS, &shell::Window::is_decorated, &WindowState::decorated},
      {StateFlags::VISIBLE, &shell::Window::is_visible, &WindowState::visible},
  };
  if (auto read = read_aspects(window, flags, aspects, entry); !read) {
    return read;
  }

  if (maximized || minimized) {
    return {};
  }
  if (contains_any(flags, StateFlags::SIZE)) {
    const auto size = window.inner_size();
    if (!size) {
      return std::unexpected(size.error());
    }
    // A window that is being torn down may report no area; keep the last real size.
    if (size->width > 0 && size->height > 0) {
      entry.width = size->width;
      entry.height = size->height;
    }
  }
  if (contains_any(flags, StateFlags::POSITION)) {
    const auto position = window.outer_position();
    if (!position) {
      return std::unexpected(position.error());
    }
    entry.x = position->x;
    entry.y = position->y;
  }
  return {};
}

void on_window_event(FacilityState& state, const shell::Window& window,
                     const shell::WindowEvent& event) {
  const StateFlags flags = state.settings.state_flags;
  if (std::holds_alternative<shell::window_event::CloseRequested>(event)) {
    on_close_requested(state, window);
  } else if (const auto* moved = std::get_if<shell::window_event::Moved>(&event)) {
    if (contains_any(flags, StateFlags::POSITION)) {
      on_moved(state, window, moved->position);
    }
  } else if (const auto* resized = std::get_if<shell::window_event::Resized>(&event)) {
    if (contains_any(flags, StateFlags::SIZE)) {
      on_resized(state, window, resized->size);
    }
  }
}

}  // namespace korvane::window_state
