/*
 * Watches each web view's web process and decides what follows when it ends, keeping per-window
 * state in impl.web_process: page (None, Coming, Shown), stopped, stopped_page_pending,
 * last_reload and waiting_scripts. on_terminated reloads the address once. If the process ends
 * again within RELOAD_BOUND of that reload, it loads stopped_page under the same address and marks
 * the view stopped, and an end while stopped leaves the page at None. on_load_changed marks the
 * page Shown at commit and runs the scripts queued meanwhile. run_script evaluates at once only
 * for a Shown page, and starts a reload itself when nothing is coming.
 */
#include "web_process.h"

#include <string>
#include <utility>

#include "backend_state.h"
#include "logging/log.h"

namespace korvane::shell::gtk {

namespace {

using detail::PageState;

constexpr std::string_view TARGET = "korvane::shell::gtk";

// A reason that no case matches falls through the switch to the plain word.
std::string_view ended(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was ended by the program";
  }
  return "ended";
}

// Falls back to the configured start address when the view has no URI, as when the process ended
// before any load committed.
std::string address_of(const detail::WindowImpl& impl) {
  const char* uri = webkit_web_view_get_uri(impl.webview);
  return uri != nullptr ? uri : start_address(impl.config.url);
}

void evaluate(WebKitWebView* webview, std::string_view script) {
  webkit_web_view_evaluate_javascript(webview, script.data(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

void on_terminated(WebKitWebView* webview, WebKitWebProcessTerminationReason reason,
                   gpointer data) {
  const auto impl = window_of(*static_cast<detail::Backend*>(data), webview);
  if (!impl)
    return;
  auto& watch = impl->web_process;
  const std::string& label = impl->config.label;
  const std::string address = address_of(*impl);
  // While stopped, nothing is reloaded. Setting page to None makes the next run_script start the
  // reload.
  if (watch.stopped) {
    watch.page = PageState::None;
    KV_LOG_ERROR(TARGET,
                 "The web process of window `{}` {} while the view was stopped; a command for "
                 "the page loads {} again",
                 label, ended(reason), address);
    return;
  }
  watch.page = PageState::Coming;
  const auto now = std::chrono::steady_clock::now();
  // With RELOAD_BOUND at 10 s, an end 4 s after the last automatic reload stops the view. An end
  // 12 s after it reloads again and restarts the clock through last_reload.
  if (watch.last_reload && now - *watch.last_reload < RELOAD_BOUND) {
    KV_LOG_ERROR(TARGET,
                 "The web process of window `{}` {} again within {} s of the last reload; the "
                 "view is stopped",
                 label, ended(reason), RELOAD_BOUND.count());
    watch.stopped = true;
    // Lets on_load_changed tell the start of the stopped page's own load apart from later loads,
    // so that only a later load clears stopped.
    watch.stopped_page_pending = true;
    // A page at the address of the one that stopped, so that reloading it
    // loads that page.
    const std::string page(stopped_page);
    webkit_web_view_load_alternate_html(webview, page.c_str(), address.c_str(), address.c_str());
    return;
  }
  KV_LOG_WARN(TARGET, "The web process of window `{}` {}; loading {} again", label, ended(reason),
              address);
  watch.last_reload = now;
  webkit_web_view_reload(webview);
}

void on_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer data) {
  const auto impl = window_of(*static_cast<detail::Backend*>(data), webview);
  if (!impl)
    return;
  auto& watch = impl->web_process;
  // A load that starts while the page is None marks it Coming, so run_script queues scripts
  // instead of starting another reload.
  if (event == WEBKIT_LOAD_STARTED) {
    if (watch.page == PageState::None)
      watch.page = PageState::Coming;
    // Any other load than that of the stopped page ends the stop.
    if (watch.stopped_page_pending) {
      watch.stopped_page_pending = false;
    } else {
      watch.stopped = false;
    }
  } else if (event == WEBKIT_LOAD_COMMITTED && watch.page != PageState::Shown) {
    watch.page = PageState::Shown;
    for (const auto& script : std::exchange(watch.waiting_scripts, {}))
      evaluate(webview, script);
  }
}

}  // namespace

// Both handlers get the backend rather than impl and look the window up by its web view, so a
// signal for a window the backend no longer knows is dropped.
void connect_web_process_watch(detail::WindowImpl& impl) {
  auto* backend = &backend_of(*impl.core);
  g_signal_connect(impl.webview, "web-process-terminated", G_CALLBACK(on_terminated), backend);
  g_signal_connect(impl.webview, "load-changed", G_CALLBACK(on_load_changed), backend);
}

// After an end while stopped, page is None: a call here queues the script, sets Coming and
// reloads. That load's start clears stopped, and the script runs at the commit. While the page is
// Coming, scripts are only queued.
void run_script(detail::WindowImpl& impl, std::string_view script) {
  auto& watch = impl.web_process;
  if (watch.page == PageState::Shown) {
    evaluate(impl.webview, script);
    return;
  }
  watch.waiting_scripts.emplace_back(script);
  if (watch.page == PageState::None) {
    watch.page = PageState::Coming;
    webkit_web_view_reload(impl.webview);
  }
}

}  // namespace korvane::shell::gtk
