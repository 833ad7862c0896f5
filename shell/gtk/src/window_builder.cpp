// Creating a window: a GtkWindow holding the menu bar over one WebKitWebView,
// with the window-manager events the facilities follow.
#include <string>
#include <utility>

#include "backend_state.h"
#include "theme.h"
#include "web_process.h"
#include "window_geometry.h"

namespace korvane::shell::gtk {

// A remote URL is used as is. An app path loses one leading slash and is appended to
// LOCAL_PAGE_ADDRESS, so "/index.html" and "index.html" give the same address.
std::string start_address(const WebviewUrl& url) {
  if (const auto* remote = std::get_if<RemoteUrl>(&url))
    return remote->url.href();
  std::string path = std::get<AppUrl>(url).path;
  if (path.starts_with('/'))
    path.erase(0, 1);
  return std::string(LOCAL_PAGE_ADDRESS) + path;
}

namespace {

using detail::WindowImpl;

// Always returns TRUE, so GTK does not destroy the window on its own. Closing goes through
// close_window, whose result is ignored, and nothing happens if the core no longer knows the
// window.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto& impl = *static_cast<WindowImpl*>(data);
  const auto self = detail::find_window(*impl.core, &impl);
  if (!self)
    return TRUE;
  App app(*impl.core);
  (void)detail::close_window(app, Window(self));
  return TRUE;
}

// This impl's handlers are disconnected from the window before the lookup, so no later event
// reaches impl. When the window is still known, its content manager's page-key handler, which also
// holds impl, is disconnected too. Clearing window and webview makes open() report the window as
// closed from then on.
void on_destroy(GtkWidget* widget, gpointer data) {
  auto& impl = *static_cast<WindowImpl*>(data);
  const auto self = detail::find_window(*impl.core, &impl);
  g_signal_handlers_disconnect_by_data(widget, data);
  if (!self)
    return;
  if (impl.webview != nullptr) {
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(impl.webview),
                                         data);
  }
  impl.window = nullptr;
  impl.webview = nullptr;
  impl.menu_bar = nullptr;
  // The menu item maps point at widgets that are destroyed with the window, so they are emptied
  // here.
  impl.check_items.clear();
  impl.page_key_items.clear();
  App app(*impl.core);
  detail::window_destroyed(app, Window(self));
}

// A logical frame origin of (100, 50) at scale 2 becomes (200, 100), and the event's client size
// is scaled the same way. Returns FALSE so that GTK's own handling of the event goes on.
gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
  auto& impl = *static_cast<WindowImpl*>(data);
  const int scale = gtk_widget_get_scale_factor(widget);
  int x = 0;
  int y = 0;
  // The frame's origin, as the window manager placed it.
  gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
  const PhysicalPosition position{x * scale, y * scale};
  const PhysicalSize size{static_cast<std::uint32_t>(event->width * scale),
                          static_cast<std::uint32_t>(event->height * scale)};
  const auto self = detail::find_window(*impl.core, &impl);
  if (!self)
    return FALSE;
  take_configure(impl, Window(self), {position, size});
  return FALSE;
}

// iconified is stored before the lookup, so it follows GDK even for a window the core no longer
// knows. Maximized and fullscreen go through take_window_state.
gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto& impl = *static_cast<WindowImpl*>(data);
  const auto state = event->new_window_state;
  impl.iconified = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  const auto self = detail::find_window(*impl.core, &impl);
  if (!self)
    return FALSE;
  take_window_state(impl, Window(self), (state & GDK_WINDOW_STATE_MAXIMIZED) != 0,
                    (state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
  return FALSE;
}

}  // namespace

}  // namespace korvane::shell::gtk

namespace korvane::shell::detail {

Result<std::shared_ptr<WindowImpl>> create_window_impl(App& app, const WindowConfig& config) {
  using namespace gtk;
  // Without a default display, GTK has not been started.
  if (gdk_display_get_default() == nullptr)
    return fail("windows need the running GTK application");
  auto& core = app.core();
  auto impl = std::make_shared<WindowImpl>();
  impl->core = &core;
  impl->config = config;
  // The theme is applied before any widget is made, so the settings' first theme parse already has
  // the requested variant.
  if (config.theme)
    apply_theme(*config.theme);

  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  impl->window = window;
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, static_cast<int>(config.inner_size.width),
                              static_cast<int>(config.inner_size.height));
  if (config.min_inner_size) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(config.min_inner_size->width);
    hints.min_height = static_cast<int>(config.min_inner_size->height);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
  // The configured position is physical, and integer division turns it into logical pixels: 301 at
  // scale 2 gives 150.
  if (config.position)
    gtk_window_move(window, config.position->x / scale, config.position->y / scale);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorated);

  impl->accelerators.reset(gtk_accel_group_new());
  gtk_window_add_accel_group(window, impl->accelerators.get());

  // The content manager is built before the view because it is given to the view as a construction
  // property.
  auto content = user_content_for(*impl);
  impl->webview = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                               web_context(backend_of(core)),
                                               "user-content-manager", content.get(), nullptr));
  impl->layout = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // Packed with expand and fill, the view takes all the room the menu bar leaves in the vertical
  // box.
  gtk_box_pack_end(GTK_BOX(impl->layout), GTK_WIDGET(impl->webview), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), impl->layout);
  rebuild_menu_bar(*impl);
  gtk_widget_show_all(impl->layout);
  gtk_widget_grab_focus(GTK_WIDGET(impl->webview));

  // GDK_STRUCTURE_MASK is what delivers configure and window-state events to the handlers below.
  gtk_widget_add_events(GTK_WIDGET(window), GDK_STRUCTURE_MASK);
  // Every handler receives the raw impl pointer, and on_destroy disconnects them by that same
  // pointer.
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), impl.get());
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), impl.get());
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), impl.get());
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), impl.get());
  connect_key_handling(*impl);
  connect_new_window_handling(*impl);
  connect_web_process_watch(*impl);

  return impl;
}

void load_window_impl(WindowImpl& impl) {
  webkit_web_view_load_uri(impl.webview, gtk::start_address(impl.config.url).c_str());
}

// The window itself appears only here, since gtk_widget_show_all above showed only the layout
// inside it.
void present_window_impl(WindowImpl& impl) {
  gtk_widget_show(GTK_WIDGET(impl.window));
}

}  // namespace korvane::shell::detail
