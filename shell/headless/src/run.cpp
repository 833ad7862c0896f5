// The headless backend as a program: settings from the environment and a
// loop that runs the script of KORVANE_HEADLESS_SCRIPT (see shell/headless.h).
#include <fmt/format.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "logging/log.h"
#include "shell/backend.h"
#include "shell/headless.h"
#include "state.h"

namespace korvane::shell {
namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

[[noreturn]] void bad_setting(std::string_view what, std::string_view text) {
  logging::fatal(fmt::format("headless backend: bad {}: {}", what, text));
}

void read_monitors() {
  const std::string text = env("KORVANE_HEADLESS_MONITORS");
  if (text.empty())
    return;
  std::vector<Monitor> monitors;
  for (const auto& entry : split(text, ';')) {
    std::istringstream in(entry);
    Monitor monitor{fmt::format("headless-{}", monitors.size()), {}, {}, 1.0};
    char comma = 0;
    in >> monitor.position.x >> comma >> monitor.position.y >> comma >> monitor.size.width >>
        comma >> monitor.size.height;
    if (!in)
      bad_setting("KORVANE_HEADLESS_MONITORS", entry);
    if (in >> comma) {
      if (!(in >> monitor.scale_factor))
        bad_setting("KORVANE_HEADLESS_MONITORS", entry);
    }
    monitors.push_back(std::move(monitor));
  }
  headless::set_monitors(std::move(monitors));
}

void read_failures() {
  const std::string text = env("KORVANE_HEADLESS_FAIL");
  if (text.empty())
    return;
  for (const auto& entry : split(text, ',')) {
    const std::size_t equals = entry.find('=');
    const std::string operation = entry.substr(0, equals);
    headless::inject_failure(operation, equals == std::string::npos
                                            ? fmt::format("injected failure of {}", operation)
                                            : entry.substr(equals + 1));
  }
}

std::optional<Window> window_named(App& app, const std::string& label) {
  auto window = app.get_window(label);
  if (!window)
    std::cerr << "headless: no window `" << label << "`\n";
  return window;
}

void report(std::string_view what, const Result<void>& done) {
  if (!done)
    std::cerr << "headless: " << what << " failed: " << done.error().message << '\n';
}

void run_command(App& app, const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  std::string label;
  in >> verb;
  if (verb.empty())
    return;
  if (verb == "exit") {
    app.exit();
    return;
  }
  if (verb == "clipboard") {
    std::cout << headless::clipboard_text() << std::endl;
    return;
  }
  if (verb == "menu") {
    in >> label;
    if (!headless::activate_menu_item(app, label)) {
      std::cerr << "headless: no menu item `" << label << "`\n";
    }
    return;
  }
  in >> label;
  auto window = window_named(app, label);
  if (!window)
    return;
  if (verb == "close") {
    headless::request_close(*window);
  } else if (verb == "move" || verb == "resize") {
    long long a = 0;
    long long b = 0;
    if (!(in >> a >> b))
      bad_setting("script line", line);
    if (verb == "move") {
      headless::user_move(*window, {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)});
    } else {
      headless::user_resize(*window,
                            {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)});
    }
  } else if (verb == "maximize") {
    report(verb, window->maximize());
  } else if (verb == "minimize") {
    report(verb, window->minimize());
  } else if (verb == "fullscreen") {
    int on = 0;
    if (!(in >> on))
      bad_setting("script line", line);
    report(verb, window->set_fullscreen(on != 0));
  } else if (verb == "navigate") {
    std::string address;
    in >> address;
    auto url = platform::parse_url(address);
    if (!url)
      bad_setting("address", address);
    report(verb, window->navigate(*url));
  } else if (verb == "print") {
    std::cout << headless::describe(*window).dump() << std::endl;
  } else if (verb == "invoke") {
    std::string frame;
    std::string command;
    in >> frame >> command;
    std::string rest;
    std::getline(in, rest);
    auto args = rest.find_first_not_of(' ') == std::string::npos
                    ? nlohmann::json::object()
                    : nlohmann::json::parse(rest, nullptr, false);
    if (args.is_discarded())
      bad_setting("arguments", rest);
    auto reply = headless::invoke(app, frame, label, label, command, std::move(args));
    std::cout << (reply ? encode_bridge_reply(*reply) : "no reply") << std::endl;
  } else {
    bad_setting("script command", line);
  }
}

}  // namespace

namespace detail {

void prepare_process_impl() {
  read_monitors();
  read_failures();
}

void run_event_loop_impl(Core& core) {
  App app(core);
  loop_ready(app);
  const std::string script = env("KORVANE_HEADLESS_SCRIPT");
  const char separator = script.find('\n') == std::string::npos ? ';' : '\n';
  for (const auto& line : split(script, separator)) {
    if (core.exit_requested)
      break;
    run_command(app, line);
  }
  // The script is done: the loop ends as if exit had been asked.
  app.exit();
}

}  // namespace detail
}  // namespace korvane::shell
