// Keys go to the page before the menu: a window's accelerators run only for
// the keys its web view leaves unhandled.
#include "backend_state.h"

namespace korvane::shell::gtk {

void connect_key_handling(detail::WindowImpl& impl) {
  g_signal_connect(
      impl.window, "key-press-event",
      G_CALLBACK(+[](GtkWidget* widget, GdkEventKey* event, gpointer data) -> gboolean {
        const auto& impl = *static_cast<const detail::WindowImpl*>(data);
        GtkWindow* window = GTK_WINDOW(widget);
        // The focused widget (the web view) sees the key first. The web view
        // answers asynchronously: it takes every key, and sends the ones the
        // page leaves unhandled back through here, when it no longer takes
        // them. Without a web process it never sends them back.
        if (impl.web_process.page != detail::PageState::None &&
            gtk_window_propagate_key_event(window, event)) {
          return TRUE;
        }
        gtk_window_activate_key(window, event);
        // Not handed on to GTK's default handling, which would give the key
        // to the web view again.
        return TRUE;
      }),
      &impl);
}

}  // namespace korvane::shell::gtk
