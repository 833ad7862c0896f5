#include "window_state/facility.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "bridge/scripts.h"
#include "tracking.h"
#include "window_state/state_file.h"

namespace korvane::window_state {
namespace {

void load(FacilityState& state, const shell::App& app) {
  StateMap states;
  if (const auto dir = app.app_config_dir()) {
    states = load_state_file(*dir / state.settings.filename);
  }
  const std::scoped_lock lock(state.cache.mutex);
  state.cache.states = std::move(states);
}

void on_window_ready(FacilityState& state, const shell::Window& window) {
  const PluginState& settings = state.settings;
  if (!is_tracked(settings, window.label())) {
    return;
  }
  if (std::ranges::find(settings.skip_initial_state, window.label()) ==
      settings.skip_initial_state.end()) {
    // The window stays as far as the restore got.
    (void)restore_state(state, window, settings.state_flags);
  }
  const std::scoped_lock lock(state.cache.mutex);
  state.cache.states.try_emplace(state_key(settings, window.label()));
}

// The `flags` argument of a command, or the facility's flags without one.
[[nodiscard]] shell::Result<StateFlags> flags_argument(const FacilityState& state,
                                                       const nlohmann::json& args,
                                                       std::string_view command) {
  const auto flags = args.find("flags");
  if (flags == args.end() || flags->is_null()) {
    return state.settings.state_flags;
  }
  const bool fits =
      flags->is_number_unsigned()
          ? std::in_range<std::uint32_t>(flags->get<std::uint64_t>())
          : flags->is_number_integer() && std::in_range<std::uint32_t>(flags->get<std::int64_t>());
  if (!fits) {
    return shell::fail(fmt::format(
        "invalid args `flags` for command `{}`: expected an unsigned 32-bit integer", command));
  }
  const auto bits = flags->get<std::uint32_t>();
  const auto valid = state_flags_from_bits(bits);
  if (!valid) {
    return shell::fail(fmt::format("Invalid state flags bits: {}", bits));
  }
  return *valid;
}

shell::CommandTable commands(const std::shared_ptr<FacilityState>& state) {
  shell::CommandTable table;
  table["save_window_state"] =
      [state](const shell::Invocation& call) -> shell::Result<nlohmann::json> {
    const auto flags = flags_argument(*state, call.args, "save_window_state");
    if (!flags) {
      return std::unexpected(flags.error());
    }
    if (auto saved = save_window_state(*state, call.app, *flags); !saved) {
      return std::unexpected(saved.error());
    }
    return nullptr;
  };
  table["restore_state"] = [state](const shell::Invocation& call) -> shell::Result<nlohmann::json> {
    const auto label = call.args.find("label");
    if (label == call.args.end() || !label->is_string()) {
      return shell::fail(
          "invalid args `label` for command `restore_state`: expected a string `label`");
    }
    const auto flags = flags_argument(*state, call.args, "restore_state");
    if (!flags) {
      return std::unexpected(flags.error());
    }
    const auto& name = label->get_ref<const std::string&>();
    const auto window = call.app.get_window(name);
    if (!window) {
      return shell::fail(fmt::format("Couldn't find window with label: {}", name));
    }
    if (auto restored = restore_state(*state, *window, *flags); !restored) {
      return std::unexpected(restored.error());
    }
    return nullptr;
  };
  table["filename"] = [state](const shell::Invocation&) -> shell::Result<nlohmann::json> {
    return filename(*state);
  };
  return table;
}

}  // namespace

shell::Facility facility(std::shared_ptr<FacilityState> state) {
  return shell::Facility{
      .name = "window-state",
      .setup = [state](shell::App& app) -> shell::Result<void> {
        load(*state, app);
        return {};
      },
      .window_ready = [state](shell::App&,
                              const shell::Window& window) { on_window_ready(*state, window); },
      .window_event =
          [state](shell::App&, const shell::Window& window, const shell::WindowEvent& event) {
            if (is_tracked(state->settings, window.label())) {
              on_window_event(*state, window, event);
            }
          },
      .run_event =
          [state](shell::App& app, shell::RunEvent event) {
            if (event == shell::RunEvent::Exit) {
              // Nothing is left to tell about a failure at exit.
              (void)save_window_state(*state, app, state->settings.state_flags);
            }
          },
      .commands = commands(state),
      .bridge_script = bridge::window_state_script,
  };
}

shell::Facility facility(PluginState settings) {
  return facility(std::make_shared<FacilityState>(std::move(settings)));
}

shell::Result<void> save_window_state(FacilityState& state, const shell::App& app,
                                      StateFlags flags) {
  const auto dir = app.app_config_dir();
  if (!dir) {
    return std::unexpected(dir.error());
  }
  std::map<std::string, shell::Window> open;
  for (const shell::Window& window : app.windows()) {
    open.insert_or_assign(state_key(state.settings, window.label()), window);
  }

  const std::scoped_lock lock(state.cache.mutex);
  for (auto& [key, entry] : state.cache.states) {
    const auto window = open.find(key);
    if (window != open.end()) {
      if (auto updated = update_from_window(entry, window->second, flags); !updated) {
        return updated;
      }
    }
  }
  return save_state_file(*dir / state.settings.filename, state.cache.states);
}

const std::string& filename(const FacilityState& state) {
  return state.settings.filename;
}

}  // namespace korvane::window_state
