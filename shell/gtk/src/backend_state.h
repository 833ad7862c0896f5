// The GTK backend's own records: the process-wide state behind the core
// (`detail::Backend`) and the state of one window (`detail::WindowImpl`).
// Everything here lives on the GTK main thread.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gobject_ptr.h"
#include "shell/backend.h"
#include "shell/window.h"

namespace korvane::shell::detail {

struct Geometry {
  PhysicalPosition position;  // outer
  PhysicalSize size;          // inner
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

// A maximize or fullscreen request of the program's own whose outcome was
// reported from the call, while the window manager has not finished
// answering it.
struct AwaitedAnswer {
  bool fullscreen = false;  // the request is for fullscreen, else for maximized
  bool on = false;          // the state asked for
  Geometry before;
  Geometry reported;
  bool exact_size = true;  // false: the window manager's frame takes its share
  // What the window manager has answered so far.
  bool state_answered = false;
  std::optional<Geometry> last_configure;
};

// Whether the web view has a page to run scripts in (see web_process.h).
enum class PageState {
  Shown,   // a page in a running web process
  Coming,  // the web process ended, and a page is loading
  None,    // the web process ended, and nothing is loading
};

// What the window knows of its web view's web process.
struct WebProcessWatch {
  PageState page = PageState::Shown;
  // When the page was last loaded again after its web process ended.
  std::optional<std::chrono::steady_clock::time_point> last_reload;
  bool stopped = false;               // the view shows, or is about to show, the stopped page
  bool stopped_page_pending = false;  // the load of the stopped page has yet to start
  std::vector<std::string> waiting_scripts;  // for the page to come
};

struct WindowImpl {
  Core* core = nullptr;
  WindowConfig config;
  // Null once the window is destroyed.
  GtkWindow* window = nullptr;
  WebKitWebView* webview = nullptr;
  GtkWidget* layout = nullptr;  // the box that holds the menu bar over the web view
  GtkWidget* menu_bar = nullptr;
  gtk::GObjectPtr<GtkAccelGroup> accelerators;
  // The check items of the menu bar by identifier, to keep their marks in
  // step with the model.
  std::map<std::string, GtkCheckMenuItem*, std::less<>> check_items;
  // Menu items whose shortcut is a page key, which reaches them from the
  // page (see scripts/page_keys.js) rather than as a GTK accelerator.
  std::map<std::string, GtkWidget*, std::less<>> page_key_items;
  // What the window manager last reported, or what the program asked for
  // while the window manager has still to answer.
  bool fullscreen = false;
  bool maximized = false;
  bool keep_above = false;  // as last asked for
  bool iconified = false;
  // The geometry last reported to the facilities (or last answered by the
  // window manager to a request of the program's own, see window_geometry.h).
  std::optional<PhysicalPosition> last_position;
  std::optional<PhysicalSize> last_size;
  // Where the program's own unmaximize or leaving fullscreen goes back to:
  // the geometry from before its maximize or fullscreen.
  std::optional<Geometry> normal;
  std::optional<AwaitedAnswer> awaited;
  WebProcessWatch web_process;
};

struct Backend {
  Core* core = nullptr;
  // Made with the first web view (see web_context()).
  gtk::GObjectPtr<WebKitWebContext> web_context;
};

}  // namespace korvane::shell::detail

namespace korvane::shell::gtk {

// The backend of the running application. Fails when none is running.
detail::Backend& backend_of(detail::Core& core);

// Builds the GTK menu bar of `impl` from the installed model, replacing the
// one it has.
void rebuild_menu_bar(detail::WindowImpl& impl);

// Sets every check item of every window to the mark the model holds.
void sync_check_marks(detail::Backend& backend);

// The window's key handling: the focused web view first, accelerators only
// for keys it leaves unhandled.
void connect_key_handling(detail::WindowImpl& impl);

// The web view's requests for new windows: clicked web links open in the
// default browser, and no second web view is made.
void connect_new_window_handling(detail::WindowImpl& impl);

// Creates the user content (page-bridge transport, page scripts, page keys)
// for a new web view of `impl`.
gtk::GObjectPtr<WebKitUserContentManager> user_content_for(detail::WindowImpl& impl);

// The one web context of the application, with its persistent website data
// and the ipc and korvane schemes; made on first use. Making it sets up the
// web engine, which reads GTK's settings: made after the first window has
// applied its theme, the settings parse only that theme.
WebKitWebContext* web_context(detail::Backend& backend);

// Registers the ipc and korvane schemes on the context.
void register_schemes(detail::Backend& backend);

// The address a web view starts at, as text.
std::string start_address(const WebviewUrl& url);

// The window that holds `webview`, or null.
std::shared_ptr<detail::WindowImpl> window_of(detail::Backend& backend, WebKitWebView* webview);

}  // namespace korvane::shell::gtk
