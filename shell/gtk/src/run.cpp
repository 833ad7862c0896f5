// Building and running the application on GTK: the event loop, the one web
// context with its persistent website data, and the App operations.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "backend_state.h"
#include "context/app_context.h"
#include "glib_log.h"
#include "logging/log.h"
#include "shell/builder.h"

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
  auto& backend = *static_cast<detail::Backend*>(data);
  App app(*backend.core);
  if (auto ready = detail::run_setup_hook(app); !ready) {
    logging::fatal(fmt::format("the set-up hook failed: {}", ready.error()));
  }
  detail::notify_run_event(app, RunEvent::Ready);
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
  for (const auto& impl : backend.windows) {
    if (impl->webview == webview)
      return impl;
  }
  return nullptr;
}

std::shared_ptr<detail::WindowImpl> share(detail::Backend& backend,
                                          const detail::WindowImpl* impl) {
  for (const auto& open : backend.windows) {
    if (open.get() == impl)
      return open;
  }
  return nullptr;
}

}  // namespace korvane::shell::gtk

namespace korvane::shell {

Result<void> Builder::run(context::AppContext&& context) && {
  auto built = detail::build_core(std::move(assembly_), std::move(context));
  if (!built)
    return std::unexpected(built.error());
  // The core and the backend live until the process ends.
  detail::Core& core = *built->release();

  g_set_prgname("korvane");
  gtk::route_glib_log();
  // Always-on-top is read from the X window manager; Wayland only without X.
  gdk_set_allowed_backends("x11,wayland");
  if (!gtk_init_check(nullptr, nullptr))
    return fail(gtk::display_failure());

  auto& backend = *new detail::Backend;
  backend.core = &core;
  core.backend = &backend;
  gtk::set_default_icon(*core.context);

  App app(core);
  if (auto installed = app.set_menu(detail::default_menu_bar(app)); !installed) {
    return std::unexpected(installed.error());
  }
  if (auto ready = detail::setup_facilities(app); !ready)
    return ready;

  g_idle_add_full(G_PRIORITY_HIGH_IDLE, gtk::run_setup, &backend, nullptr);
  backend.loop_running = true;
  if (!backend.exit_requested)
    gtk_main();
  backend.loop_running = false;
  detail::notify_run_event(app, RunEvent::Exit);
  std::fflush(nullptr);
  std::exit(0);
}

std::optional<Window> App::get_window(std::string_view label) const {
  for (const auto& impl : gtk::backend_of(*core_).windows) {
    if (impl->config.label == label)
      return Window(impl);
  }
  return std::nullopt;
}

std::vector<Window> App::windows() const {
  std::vector<Window> all;
  for (const auto& impl : gtk::backend_of(*core_).windows)
    all.emplace_back(impl);
  return all;
}

Result<std::optional<MenuBar>> App::set_menu(MenuBar bar) {
  std::optional<MenuBar> previous = std::exchange(core_->menu, std::move(bar));
  for (const auto& impl : gtk::backend_of(*core_).windows)
    gtk::rebuild_menu_bar(*impl);
  return previous;
}

void App::exit() {
  auto& backend = gtk::backend_of(*core_);
  if (backend.exit_requested)
    return;
  backend.exit_requested = true;
  if (backend.loop_running && gtk_main_level() > 0)
    gtk_main_quit();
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
