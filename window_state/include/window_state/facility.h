// The window-state facility: it loads the state file when the shell sets up
// its facilities, puts each new window back where and how it was (or
// records it when nothing is saved for it), follows its moves and resizes,
// brings its entry up to date when it is asked to close, and writes the
// file when the event loop ends.
//
//   window_state::PluginState settings;
//   settings.filename = ".window-state.json";
//   settings.state_flags = window_state::StateFlags::ALL;
//   builder.facility(window_state::facility(std::move(settings)));
//
// Pages reach it through "plugin:window-state|save_window_state",
// "|restore_state" and "|filename", where the access table allows them.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.h"
#include "shell/error.h"
#include "shell/facility.h"
#include "shell/window.h"
#include "window_state/window_state.h"

namespace korvane::window_state {

// How the facility is registered.
struct PluginState {
  std::string filename = ".window-state.json";         // inside the app-config directory
  StateFlags state_flags = StateFlags::ALL;            // used wherever no flags are given
  std::vector<std::string> denylist;                   // labels never tracked
  std::vector<std::string> skip_initial_state;         // tracked, but not restored at creation
  std::function<bool(std::string_view label)> filter;  // unset: every label
  std::function<std::string(std::string_view label)> map_label;  // unset: the own label
};

// The saved states, loaded once and written at exit.
struct WindowStateCache {
  std::mutex mutex;
  StateMap states;
};

// Held from start to end of a restore. The move and resize handlers only try
// it and ignore their event while it is held, so that a restore's own
// changes stay out of the cache. The shell may report those events on the
// thread that runs the restore, so trying it there must be well-defined: it
// is a semaphore rather than a mutex that a thread owns.
class RestoringWindowState {
 public:
  void lock() { held_.acquire(); }
  bool try_lock() { return held_.try_acquire(); }
  void unlock() { held_.release(); }

 private:
  std::binary_semaphore held_{1};
};

// What the hooks and commands of one registration share. Lock order:
// `restoring` before `cache`.
struct FacilityState {
  explicit FacilityState(PluginState plugin) : settings(std::move(plugin)) {}

  const PluginState settings;
  RestoringWindowState restoring;
  WindowStateCache cache;
};

// The facility's hooks and page-bridge commands over `state`.
shell::Facility facility(std::shared_ptr<FacilityState> state);
shell::Facility facility(PluginState settings);

// Brings the entries of every open window up to date, then writes the file.
[[nodiscard]] shell::Result<void> save_window_state(FacilityState& state, const shell::App& app,
                                                    StateFlags flags);

// Applies the saved state of `window`, or records the window when nothing
// (or only the default state) is saved for it.
[[nodiscard]] shell::Result<void> restore_state(FacilityState& state, const shell::Window& window,
                                                StateFlags flags);

// The configured file name.
const std::string& filename(const FacilityState& state);

}  // namespace korvane::window_state
