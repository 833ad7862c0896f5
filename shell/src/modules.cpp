#include "modules.h"

#include <fmt/format.h>

#include <type_traits>

#include "args.h"
#include "context/app_context.h"
#include "platform/semver.h"
#include "shell/app.h"

namespace korvane::shell::detail {
namespace {

using nlohmann::json;

constexpr std::string_view SHELL_VERSION = "0.1.0";

// The window a window command acts on: the caller's own. The access check
// judged the call by the caller's window, so a "label" naming another window
// is refused rather than followed.
[[nodiscard]] Result<Window> target_window(const Invocation& call) {
  const auto label = call.args.find("label");
  if (label == call.args.end() || label->is_null())
    return call.window;
  const auto name = arg_as<std::string>(call, *label);
  if (!name)
    return std::unexpected(name.error());
  if (*name == call.window.label())
    return call.window;
  return fail(fmt::format("window `{}` is not the calling window", *name));
}

// A size: an object of the numbers "width" and "height".
[[nodiscard]] Result<PhysicalSize> size_of(const Invocation& call, const json& value) {
  const auto width = arg_value<std::uint32_t>(call, value, "width");
  if (!width)
    return std::unexpected(width.error());
  const auto height = arg_value<std::uint32_t>(call, value, "height");
  if (!height)
    return std::unexpected(height.error());
  return PhysicalSize{*width, *height};
}

// A position: an object of the numbers "x" and "y".
[[nodiscard]] Result<PhysicalPosition> position_of(const Invocation& call, const json& value) {
  const auto x = arg_value<std::int32_t>(call, value, "x");
  if (!x)
    return std::unexpected(x.error());
  const auto y = arg_value<std::int32_t>(call, value, "y");
  if (!y)
    return std::unexpected(y.error());
  return PhysicalPosition{*x, *y};
}

// The "value" argument of a setter, as a Value.
template <typename Value>
[[nodiscard]] Result<Value> value_argument(const Invocation& call) {
  const auto value = arg_member(call, call.args, "value");
  if (!value)
    return std::unexpected(value.error());
  if constexpr (std::is_same_v<Value, PhysicalSize>) {
    return size_of(call, **value);
  } else if constexpr (std::is_same_v<Value, PhysicalPosition>) {
    return position_of(call, **value);
  } else {
    return arg_as<Value>(call, **value);
  }
}

json to_json(PhysicalSize size) {
  return {{"width", size.width}, {"height", size.height}};
}
json to_json(PhysicalPosition position) {
  return {{"x", position.x}, {"y", position.y}};
}
json to_json(const Monitor& monitor) {
  return {{"name", monitor.name},
          {"position", to_json(monitor.position)},
          {"size", to_json(monitor.size)},
          {"scaleFactor", monitor.scale_factor}};
}
json to_json(const std::optional<Monitor>& monitor) {
  return monitor ? to_json(*monitor) : json(nullptr);
}
json to_json(const std::vector<Monitor>& monitors) {
  json out = json::array();
  for (const auto& monitor : monitors)
    out.push_back(to_json(monitor));
  return out;
}
json to_json(Theme theme) {
  return theme == Theme::Dark ? "dark" : "light";
}
json to_json(bool value) {
  return value;
}
json to_json(double value) {
  return value;
}
json to_json(const std::string& value) {
  return value;
}

// A window query: answers the value of `query` as JSON.
template <typename Query>
CommandHandler query(Query query) {
  return [query](const Invocation& call) -> Result<json> {
    auto window = target_window(call);
    if (!window)
      return std::unexpected(window.error());
    auto value = query(*window);
    if (!value)
      return std::unexpected(value.error());
    return to_json(*value);
  };
}

// A window action without arguments.
template <typename Action>
CommandHandler action(Action action) {
  return [action](const Invocation& call) -> Result<json> {
    auto window = target_window(call);
    if (!window)
      return std::unexpected(window.error());
    if (auto done = action(*window); !done)
      return std::unexpected(done.error());
    return json(nullptr);
  };
}

// A window setter taking "value".
template <typename Value, typename Setter>
CommandHandler setter(Setter setter) {
  return [setter](const Invocation& call) -> Result<json> {
    auto window = target_window(call);
    if (!window)
      return std::unexpected(window.error());
    const auto value = value_argument<Value>(call);
    if (!value)
      return std::unexpected(value.error());
    if (auto done = setter(*window, *value); !done)
      return std::unexpected(done.error());
    return json(nullptr);
  };
}

CommandTable window_module() {
  CommandTable t;
  t["is_fullscreen"] = query([](const Window& w) { return w.is_fullscreen(); });
  t["set_fullscreen"] = setter<bool>([](const Window& w, bool v) { return w.set_fullscreen(v); });
  t["is_always_on_top"] = query([](const Window& w) { return w.is_always_on_top(); });
  t["set_always_on_top"] =
      setter<bool>([](const Window& w, bool v) { return w.set_always_on_top(v); });
  t["is_maximized"] = query([](const Window& w) { return w.is_maximized(); });
  t["maximize"] = action([](const Window& w) { return w.maximize(); });
  t["unmaximize"] = action([](const Window& w) { return w.unmaximize(); });
  const auto toggle_maximize = action([](const Window& w) -> Result<void> {
    auto maximized = w.is_maximized();
    if (!maximized)
      return std::unexpected(maximized.error());
    return *maximized ? w.unmaximize() : w.maximize();
  });
  t["toggle_maximize"] = toggle_maximize;
  t["internal_toggle_maximize"] = toggle_maximize;
  t["is_minimized"] = query([](const Window& w) { return w.is_minimized(); });
  t["minimize"] = action([](const Window& w) { return w.minimize(); });
  t["unminimize"] = action([](const Window& w) { return w.unminimize(); });
  t["is_visible"] = query([](const Window& w) { return w.is_visible(); });
  t["show"] = action([](const Window& w) { return w.show(); });
  t["hide"] = action([](const Window& w) { return w.hide(); });
  t["is_decorated"] = query([](const Window& w) { return w.is_decorated(); });
  t["set_decorations"] = setter<bool>([](const Window& w, bool v) { return w.set_decorations(v); });
  t["is_resizable"] = query([](const Window& w) { return w.is_resizable(); });
  t["set_resizable"] = setter<bool>([](const Window& w, bool v) { return w.set_resizable(v); });
  t["is_focused"] = query([](const Window& w) { return w.is_focused(); });
  t["set_focus"] = action([](const Window& w) { return w.set_focus(); });
  t["title"] = query([](const Window& w) { return w.title(); });
  t["set_title"] =
      setter<std::string>([](const Window& w, const std::string& v) { return w.set_title(v); });
  t["theme"] = query([](const Window& w) { return w.theme(); });
  t["inner_size"] = query([](const Window& w) { return w.inner_size(); });
  t["outer_size"] = query([](const Window& w) { return w.outer_size(); });
  t["inner_position"] = query([](const Window& w) { return w.inner_position(); });
  t["outer_position"] = query([](const Window& w) { return w.outer_position(); });
  t["scale_factor"] = query([](const Window& w) { return w.scale_factor(); });
  t["set_size"] =
      setter<PhysicalSize>([](const Window& w, PhysicalSize v) { return w.set_size(v); });
  t["set_position"] = setter<PhysicalPosition>(
      [](const Window& w, PhysicalPosition v) { return w.set_position(v); });
  t["current_monitor"] = query([](const Window& w) { return w.current_monitor(); });
  t["primary_monitor"] = query([](const Window& w) { return w.primary_monitor(); });
  t["available_monitors"] = query([](const Window& w) { return w.available_monitors(); });
  t["close"] = action([](const Window& w) { return w.close(); });
  t["destroy"] = action([](const Window& w) { return w.destroy(); });
  t["get_all_windows"] = [](const Invocation& call) -> Result<json> {
    json labels = json::array();
    for (const auto& window : call.app.windows())
      labels.push_back(window.label());
    return labels;
  };
  return t;
}

CommandTable webview_module() {
  CommandTable t;
  t["get_all_webviews"] = [](const Invocation& call) -> Result<json> {
    json labels = json::array();
    for (const auto& window : call.app.windows())
      labels.push_back(window.webview_label());
    return labels;
  };
  t["webview_position"] = [](const Invocation&) -> Result<json> {
    return to_json(PhysicalPosition{0, 0});
  };
  t["webview_size"] = query([](const Window& w) { return w.inner_size(); });
  t["set_webview_zoom"] = setter<double>([](const Window& w, double v) { return w.set_zoom(v); });
  return t;
}

CommandTable app_module() {
  CommandTable t;
  t["name"] = [](const Invocation& call) -> Result<json> {
    return json(call.app.context().package_info.name);
  };
  t["version"] = [](const Invocation& call) -> Result<json> {
    return json(platform::to_string(call.app.context().package_info.version));
  };
  t["identifier"] = [](const Invocation& call) -> Result<json> {
    return json(call.app.context().config.identifier);
  };
  t["webshell_version"] = [](const Invocation&) -> Result<json> {
    return json(std::string(SHELL_VERSION));
  };
  return t;
}

}  // namespace

std::vector<std::pair<std::string, CommandTable>> builtin_modules() {
  std::vector<std::pair<std::string, CommandTable>> modules;
  modules.emplace_back("app", app_module());
  modules.emplace_back("event", CommandTable{});
  modules.emplace_back("image", CommandTable{});
  modules.emplace_back("menu", CommandTable{});
  modules.emplace_back("path", CommandTable{});
  modules.emplace_back("resources", CommandTable{});
  modules.emplace_back("webview", webview_module());
  modules.emplace_back("window", window_module());
  return modules;
}

}  // namespace korvane::shell::detail
