#include "shell/app.h"

#include <fmt/format.h>

#include <mutex>
#include <utility>

#include "shell/backend.h"
#include "shell/headless.h"
#include "state.h"

namespace korvane::shell {
namespace {

struct Settings {
  std::mutex mutex;
  std::vector<Monitor> monitors{Monitor{"headless-0", {0, 0}, {1920, 1080}, 1.0}};
  std::map<std::string, std::string, std::less<>> failures;
  std::string clipboard;
};

Settings& settings() {
  static Settings instance;
  return instance;
}

}  // namespace

namespace headless {

std::vector<Monitor> monitors() {
  const std::lock_guard lock(settings().mutex);
  return settings().monitors;
}

std::optional<Error> injected_failure(std::string_view operation) {
  const std::lock_guard lock(settings().mutex);
  const auto found = settings().failures.find(operation);
  if (found == settings().failures.end())
    return std::nullopt;
  return Error(found->second);
}

void set_monitors(std::vector<Monitor> list) {
  const std::lock_guard lock(settings().mutex);
  settings().monitors = std::move(list);
}

void inject_failure(std::string_view operation, std::string message) {
  const std::lock_guard lock(settings().mutex);
  settings().failures.insert_or_assign(std::string(operation), std::move(message));
}

void clear_failures() {
  const std::lock_guard lock(settings().mutex);
  settings().failures.clear();
}

std::string clipboard_text() {
  const std::lock_guard lock(settings().mutex);
  return settings().clipboard;
}

void set_clipboard_text(std::string text) {
  const std::lock_guard lock(settings().mutex);
  settings().clipboard = std::move(text);
}

void end_loop_if_due(App& app) {
  if (app.core().exit_requested)
    detail::leave_loop(app);
}

}  // namespace headless

Result<std::optional<MenuBar>> App::set_menu(MenuBar bar) {
  if (auto error = headless::injected_failure("set_menu"))
    return std::unexpected(*error);
  auto previous = std::move(core_->menu);
  core_->menu = std::move(bar);
  return previous;
}

Result<std::vector<Monitor>> App::available_monitors() const {
  if (auto error = headless::injected_failure("available_monitors")) {
    return std::unexpected(*error);
  }
  return headless::monitors();
}

Result<std::optional<Monitor>> App::primary_monitor() const {
  if (auto error = headless::injected_failure("primary_monitor"))
    return std::unexpected(*error);
  auto all = headless::monitors();
  if (all.empty())
    return std::optional<Monitor>();
  return std::optional<Monitor>(all.front());
}

Result<void> App::write_clipboard_text(std::string_view text) {
  if (auto error = headless::injected_failure("write_clipboard_text")) {
    return std::unexpected(*error);
  }
  headless::set_clipboard_text(std::string(text));
  return {};
}

Result<std::string> App::read_clipboard_text() const {
  if (auto error = headless::injected_failure("read_clipboard_text")) {
    return std::unexpected(*error);
  }
  return headless::clipboard_text();
}

namespace detail {

Result<void> create_event_loop_impl(Core& core) {
  if (auto error = headless::injected_failure("create_event_loop"))
    return std::unexpected(*error);
  core.backend = std::make_shared<Backend>();
  return {};
}

// The loop ends after the event that asked it to: see end_loop_if_due.
void quit_event_loop_impl(Core&) {}

Result<void> on_menu_create(App&) {
  if (auto error = headless::injected_failure("create_menu_entry"))
    return std::unexpected(*error);
  return {};
}

}  // namespace detail
}  // namespace korvane::shell
