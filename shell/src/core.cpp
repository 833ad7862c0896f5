/*
 * Builds the shell's core from an assembly and an application context, and drives its life.
 * start_app registers the facility and built-in command modules, creates the event loop, installs
 * a default menu and runs each facility's set-up, in that order. Builder::run then runs the loop
 * and ends the process. The loop_ended and exit_requested flags in the core make the Exit event
 * and the quit request happen only once. Menu activations, window events and run events are passed
 * out to the hooks and facilities kept in the assembly.
 */
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "bridge/scripts.h"
#include "context/app_context.h"
#include "logging/log.h"
#include "modules.h"
#include "shell/app.h"
#include "shell/backend.h"
#include "shell/bridge.h"
#include "shell/builder.h"
#include "shell/paths.h"

namespace korvane::shell {
namespace detail {
namespace {

constexpr std::string_view QUIT_ITEM = "webshell:quit";
constexpr std::string_view RESERVED_PREFIX = "__";

// Facility commands are copied into the module table before the assembly is moved into the core.
// Built-in modules are added last, so a facility using a built-in name fails here instead of
// shadowing it.
Result<std::unique_ptr<Core>> build_core(Assembly&& assembly, context::AppContext&& context) {
  auto core = std::make_unique<Core>();
  core->context = std::make_unique<context::AppContext>(std::move(context));
  for (const auto& facility : assembly.facilities) {
    if (facility.name.empty())
      return fail("a facility has no name");
    // The bridge grants the channel-fetch key of its own "__" module to
    // every page, so no facility may answer under such a name.
    if (facility.name.starts_with(RESERVED_PREFIX)) {
      return fail(
          fmt::format("facility `{}` takes a name beginning with \"{}\", which the "
                      "page bridge keeps for itself",
                      facility.name, RESERVED_PREFIX));
    }
    if (!core->modules.emplace(facility.name, facility.commands).second) {
      return fail(fmt::format("facility `{}` is registered twice", facility.name));
    }
  }
  for (auto& [name, commands] : builtin_modules()) {
    if (!core->modules.emplace(name, std::move(commands)).second) {
      return fail(fmt::format("facility `{}` takes the name of a module of the shell", name));
    }
  }
  core->assembly = std::move(assembly);
  return core;
}

// The menu bar the shell installs before the set-up hook replaces it: one
// submenu named after the product with a "Quit" item that ends the loop.
MenuBar default_menu_bar(App& app) {
  const auto& name = app.context().config.product_name;
  // The Quit item carries both the accelerator text and its parsed form.
  MenuItem quit{std::string(QUIT_ITEM), "Quit", true, "CmdOrCtrl+Q",
                parse_accelerator("CmdOrCtrl+Q")};
  Submenu menu{fmt::format("submenu-{}", app.core().next_menu_id++),
               name.value_or("Application"),
               true,
               {std::move(quit)}};
  return MenuBar{{std::move(menu)}};
}

Result<void> setup_facilities(App& app) {
  for (auto& facility : app.core().assembly.facilities) {
    if (!facility.setup)
      continue;
    // Facilities set up in registration order, and the first failure stops the rest.
    if (auto ok = facility.setup(app); !ok) {
      return fail(fmt::format("facility `{}` failed to set up: {}", facility.name, ok.error()));
    }
  }
  return {};
}

void notify_run_event(App& app, RunEvent event) {
  for (auto& facility : app.core().assembly.facilities) {
    if (facility.run_event)
      facility.run_event(app, event);
  }
}

}  // namespace

Core::Core() = default;
Core::~Core() = default;

Result<std::unique_ptr<Core>> start_app(Assembly&& assembly, context::AppContext&& context) {
  auto core = build_core(std::move(assembly), std::move(context));
  if (!core)
    return core;
  // The event loop is created before the default menu is installed and before any facility sets
  // up.
  if (auto loop = create_event_loop_impl(**core); !loop)
    return std::unexpected(loop.error());
  App app(**core);
  if (auto installed = app.set_menu(default_menu_bar(app)); !installed)
    return std::unexpected(installed.error());
  if (auto ready = setup_facilities(app); !ready)
    return std::unexpected(ready.error());
  return core;
}

Result<void> enter_loop(App& app) {
  if (auto& hook = app.core().assembly.setup) {
    if (auto ready = hook(app); !ready) {
      // Marking the loop as ended here makes leave_loop skip the Exit event for a run that never
      // reported Ready.
      app.core().loop_ended = true;
      return ready;
    }
  }
  notify_run_event(app, RunEvent::Ready);
  return {};
}

void loop_ready(App& app) {
  if (auto ready = enter_loop(app); !ready)
    logging::fatal(fmt::format("the set-up hook failed: {}", ready.error()));
}

void leave_loop(App& app) {
  auto& core = app.core();
  // This guard lets Exit reach the facilities at most once.
  if (core.loop_ended)
    return;
  core.loop_ended = true;
  notify_run_event(app, RunEvent::Exit);
}

void notify_window_event(App& app, const Window& window, const WindowEvent& event) {
  for (auto& facility : app.core().assembly.facilities) {
    if (facility.window_event)
      facility.window_event(app, window, event);
  }
}

bool activate_menu_item(App& app, std::string_view id) {
  auto& core = app.core();
  if (!core.menu)
    return false;
  MenuEntry* entry = find_menu_entry(*core.menu, id);
  if (!entry)
    return false;
  // A check item flips its state before the hooks see the event. Entries that are neither check
  // items nor plain items, such as submenus, are not activated.
  if (auto* check = std::get_if<CheckMenuItem>(entry)) {
    check->checked = !check->checked;
  } else if (!std::holds_alternative<MenuItem>(*entry)) {
    return false;
  }
  // The Quit item ends the loop and is not passed to the menu hooks.
  if (id == QUIT_ITEM) {
    app.exit();
    return true;
  }
  const MenuEvent event{std::string(id)};
  for (auto& hook : core.assembly.menu_event_hooks)
    hook(app, event);
  return true;
}

std::vector<InitializationScript> document_start_scripts(const Core& core,
                                                         const WindowConfig& config,
                                                         std::string_view post) {
  std::vector<InitializationScript> scripts;
  // The prelude always comes first, then the bridge scripts, then the window's own scripts; the
  // window label is passed for both labels.
  scripts.push_back({bridge_prelude(core.assembly.key, post, config.label, config.label), false});
  const auto& context = *core.context;
  if (context.config.app_settings.global_bridge) {
    // Scripts listed in the context replace the core script and every facility's script.
    if (context.bridge_scripts) {
      for (auto script : *context.bridge_scripts)
        scripts.push_back({std::string(script), false});
    } else {
      scripts.push_back({std::string(bridge::core_script), false});
      for (const auto& facility : core.assembly.facilities) {
        if (facility.bridge_script)
          scripts.push_back({std::string(*facility.bridge_script), false});
      }
    }
  }
  scripts.insert(scripts.end(), config.initialization_scripts.begin(),
                 config.initialization_scripts.end());
  return scripts;
}

}  // namespace detail

Result<void> Builder::run(context::AppContext&& context) && {
  detail::prepare_process_impl();
  auto started = detail::start_app(std::move(assembly_), std::move(context));
  if (!started)
    return std::unexpected(started.error());
  // The core and the backend live until the process ends.
  detail::Core& core = *started->release();
  // The released core has no owner left, so it outlives every App that refers to it.
  App app(core);
  // An exit requested during set-up skips running the loop.
  if (!core.exit_requested)
    detail::run_event_loop_impl(core);
  detail::leave_loop(app);
  // Flushes all C streams, since std::exit(0) follows and this function never returns once
  // start-up has succeeded.
  std::fflush(nullptr);
  std::exit(0);
}

void App::exit() {
  // After the first quit request, repeated calls do nothing.
  if (core_->exit_requested)
    return;
  core_->exit_requested = true;
  detail::quit_event_loop_impl(*core_);
}

// Returns a copy of the installed menu bar, or nothing when none is installed.
std::optional<MenuBar> App::menu() const {
  return core_->menu;
}

Result<std::filesystem::path> App::app_config_dir() const {
  return shell::app_config_dir(core_->context->config.identifier);
}

const context::AppContext& App::context() const {
  return *core_->context;
}

}  // namespace korvane::shell
