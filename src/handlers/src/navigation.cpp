#include "handlers/navigation.h"

#include <string>
#include <string_view>

#include "context/settings.h"
#include "logging/log.h"
#include "shell/clipboard.h"

namespace korvane::handlers::navigation {
namespace {

constexpr std::string_view TARGET = "korvane::handlers::navigation";

constexpr std::string_view SEARCH_SCRIPT =
    "(()=>{\n"
    "        const input = document.querySelector('input[name=\"search_query\"], "
    "input.ytSearchboxComponentInput');\n"
    "        if (input) { input.focus(); input.select(); }\n"
    "    })()";

}  // namespace

void go_back(const shell::Window& window) {
  if (auto done = window.eval("history.back()"); !done) {
    KV_LOG_ERROR(TARGET, "Failed to navigate back: {}", done.error());
  }
}

void go_forward(const shell::Window& window) {
  if (auto done = window.eval("history.forward()"); !done) {
    KV_LOG_ERROR(TARGET, "Failed to navigate forward: {}", done.error());
  }
}

void reload_page(const shell::Window& window) {
  if (auto done = window.eval("location.reload()"); !done) {
    KV_LOG_ERROR(TARGET, "Failed to reload page: {}", done.error());
  }
}

void go_home(const shell::Window& window) {
  const std::string script = "location.href = '" + std::string(context::HOME_URL) + "'";
  if (auto done = window.eval(script); !done) {
    KV_LOG_ERROR(TARGET, "Failed to navigate home: {}", done.error());
  }
}

void focus_search(const shell::Window& window) {
  if (auto done = window.eval(SEARCH_SCRIPT); !done) {
    KV_LOG_ERROR(TARGET, "Failed to focus search: {}", done.error());
  }
}

void copy_current_url(shell::App& app, const shell::Window& window) {
  auto url = window.current_url();
  if (!url) {
    KV_LOG_ERROR(TARGET, "Failed to get current URL: {}", url.error());
    return;
  }
  if (auto copied = shell::clipboard::write_text(app, url->href()); !copied) {
    KV_LOG_ERROR(TARGET, "Failed to copy URL to clipboard: {}", copied.error());
  }
}

}  // namespace korvane::handlers::navigation
