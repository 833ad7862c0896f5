// The web process behind a web view, and what happens when it ends (it
// crashed, ran out of memory or was ended): the page is loaded again, as
// browsers do. When the process ends again soon after such a reload, the
// view stops on a page that says so, in a web process of its own, where the
// menu commands work as on any page. Should that one end too, nothing more
// is loaded until the program asks the view for something.
//
// Until a page is there again, scripts for the page wait for it.
#pragma once

#include <chrono>
#include <string_view>

namespace korvane::shell::detail {
struct WindowImpl;
}

namespace korvane::shell::gtk {

// The page shown when the view has stopped, compiled in from pages/.
extern const std::string_view stopped_page;

// A web process that ends within this time of an automatic reload stops
// the view.
inline constexpr std::chrono::seconds RELOAD_BOUND{10};

void connect_web_process_watch(detail::WindowImpl& impl);

// Runs `script` in the page, or keeps it for the page to come when the web
// process has ended; with nothing loading, the view then loads its address
// again.
void run_script(detail::WindowImpl& impl, std::string_view script);

}  // namespace korvane::shell::gtk
