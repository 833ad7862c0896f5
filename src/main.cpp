#include <cstdlib>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/process.h"
#include "context/app_context.h"
#include "handlers/dispatch.h"
#include "logging/log.h"
#include "shell/builder.h"
#include "shell/clipboard.h"
#include "window_state/facility.h"

namespace korvane {
namespace {

constexpr std::string_view TARGET = "korvane";

// Remembers the size, position and state of each window in ".window-state.json".
shell::Facility window_state_facility() {
  window_state::PluginState settings;
  settings.filename = ".window-state.json";
  settings.state_flags = window_state::StateFlags::ALL;
  return window_state::facility(std::move(settings));
}

// A fault while the context is built reports this place as where the
// context is generated.
context::AppContext build_context_on_startup_thread() {
  auto context = run_on_thread<context::AppContext>(STARTUP_THREAD_NAME, STARTUP_THREAD_STACK,
                                                    [] { return context::run_context_build(); });
  if (!context) {
    logging::fatal(fmt::format("unable to create thread with 8MiB stack: {}", context.error()));
  }
  return std::move(*context);
}

}  // namespace

void app_main() {
  logging::init_logger("info");
  KV_LOG_INFO(TARGET, "Starting Korvane application");

  shell::Builder builder;
  builder.facility(window_state_facility())
      .facility(shell::clipboard::facility())
      .setup(setup_app)
      .on_menu_event(forward_menu_event);

  auto context = build_context_on_startup_thread();
  // Run returns only when the application cannot be built.
  if (auto failed = std::move(builder).run(std::move(context)); !failed) {
    KV_LOG_ERROR(TARGET, "Failed to run Webshell application: {}", failed.error());
  }
  std::exit(1);
}

void forward_menu_event(shell::App& app, const shell::MenuEvent& event) {
  handlers::handle_menu_event(app, event);
}

}  // namespace korvane
