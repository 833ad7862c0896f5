// The application builder: facilities, the set-up hook and the menu-event
// hooks, then `run` with the built-in context.
//
//   shell::Builder builder;  // draws the page-bridge key; no random bytes: fatal
//   builder.facility(window_state::facility(config))
//       .facility(shell::clipboard::facility())
//       .setup(setup_app)
//       .on_menu_event(forward_menu_event);
//   auto failed = std::move(builder).run(std::move(context));
//   // only a build failure returns here
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/app.h"
#include "shell/error.h"
#include "shell/facility.h"
#include "shell/menu.h"

namespace korvane::context {
struct AppContext;
}

namespace korvane::shell {

using SetupHook = std::function<Result<void>(App&)>;
using MenuEventHook = std::function<void(App&, const MenuEvent&)>;

// The per-process secret that page-bridge calls must carry.
struct BridgeKey {
  std::array<std::uint8_t, 16> bytes{};
  std::string hex() const;  // 32 lower-case hex digits
  friend bool operator==(const BridgeKey&, const BridgeKey&) = default;
};

// What the builder has collected, in registration order.
struct Assembly {
  std::vector<Facility> facilities;
  SetupHook setup;
  std::vector<MenuEventHook> menu_event_hooks;
  BridgeKey key;
};

class Builder {
 public:
  Builder();

  Builder& facility(Facility facility);
  Builder& setup(SetupHook hook);
  Builder& on_menu_event(MenuEventHook hook);

  // Builds the application and runs its event loop on the calling thread.
  // Returns only when the build fails. When the loop ends (last window
  // destroyed, or App::exit), the facilities see RunEvent::Exit and the
  // process exits with status 0. A failing set-up hook is fatal.
  [[nodiscard]] Result<void> run(context::AppContext&& context) &&;

  Assembly& assembly() { return assembly_; }

 private:
  Assembly assembly_;
};

}  // namespace korvane::shell
