// Building and running the application on GTK: the event loop, the one web
// context with its persistent website data, and the App operations.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "backend_state.h"
#include "context/app_context.h"
#include "glib_log.h"

namespace korvane::shell::gtk {

namespace {

std::string display_failure() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    return "cannot open a display: DISPLAY is not set";
  return fmt::format("cannot open the display \"{}\"", display);
}

// Cookies, local storage and the cache persist under the XDG data and cache
// directories of the bundle identifier.
GObjectPtr<WebKitWebContext> make_web_context(const std::string& identifier) {
  const auto data = std::filesystem::path(g_get_user_data_dir()) / identifier;
  const auto cache = std::filesystem::path(g_get_user_cache_dir()) / identifier;
  GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context(
      webkit_web_context_new_with_website_data_manager(manager.get()));
  webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context.get()),
                                               (data / "cookies.sqlite").c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_WEB_BROWSER);
  return context;
}

void set_default_icon(const context::AppContext& context) {
  if (!context.default_window_icon)
    return;
  const auto& icon = *context.default_window_icon;
  if (icon.rgba.size() != std::size_t{icon.width} * icon.height * 4)
    return;
  GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
  GObjectPtr<GdkPixbuf> pixbuf(
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                static_cast<int>(icon.height), static_cast<int>(icon.width * 4)));
  g_bytes_unref(bytes);
  gtk_window_set_default_icon(pixbuf.get());
}

gboolean run_setup(gpointer data) {
  App app(*static_cast<detail::Core*>(data));
  detail::loop_ready(app);
  return G_SOURCE_REMOVE;
}

}  // namespace

WebKitWebContext* web_context(detail::Backend& backend) {
  if (!backend.web_context) {
    backend.web_context = make_web_context(backend.core->context->config.identifier);
    register_schemes(backend);
  }
  return backend.web_context.get();
}

detail::Backend& backend_of(detail::Core& core) {
  return *core.backend;
}

std::shared_ptr<detail::WindowImpl> window_of(detail::Backend& backend, WebKitWebView* webview) {
  for (const auto& impl : backend.core->windows) {
    if (impl->webview == webview)
      return impl;
  }
  return nullptr;
}

}  // namespace korvane::shell::gtk

namespace korvane::shell {

namespace detail {

void prepare_process_impl() {
  g_set_prgname("korvane");
  gtk::route_glib_log();
  // Always-on-top is read from the X window manager; Wayland only without X.
  gdk_set_allowed_backends("x11,wayland");
}

Result<void> create_event_loop_impl(Core& core) {
  if (!gtk_init_check(nullptr, nullptr))
    return fail(gtk::display_failure());
  auto backend = std::make_shared<Backend>();
  backend->core = &core;
  core.backend = std::move(backend);
  gtk::set_default_icon(*core.context);
  return {};
}

void run_event_loop_impl(Core& core) {
  g_idle_add_full(G_PRIORITY_HIGH_IDLE, gtk::run_setup, &core, nullptr);
  gtk_main();
}

void quit_event_loop_impl(Core&) {
  if (gtk_main_level() > 0)
    gtk_main_quit();
}

}  // namespace detail

Result<std::optional<MenuBar>> App::set_menu(MenuBar bar) {
  std::optional<MenuBar> previous = std::exchange(core_->menu, std::move(bar));
  for (const auto& impl : core_->windows)
    gtk::rebuild_menu_bar(*impl);
  return previous;
}

Result<void> App::write_clipboard_text(std::string_view text) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (clipboard == nullptr)
    return fail("the clipboard is not available");
  gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
  gtk_clipboard_store(clipboard);
  return {};
}

Result<std::string> App::read_clipboard_text() const {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (clipboard == nullptr)
    return fail("the clipboard is not available");
  gtk::GCharPtr text(gtk_clipboard_wait_for_text(clipboard));
  if (!text)
    return std::string();
  return std::string(text.get());
}

}  // namespace korvane::shell
