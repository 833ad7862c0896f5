// The web view's requests for new windows: no second web view is made; a web
// address the user clicked goes to the default browser.
#include "new_window.h"

#include <gio/gio.h>

#include "backend_state.h"
#include "logging/log.h"
#include "platform/url.h"

namespace korvane::shell::gtk {

namespace {

constexpr std::string_view TARGET = "korvane::shell::gtk";

GtkWidget* on_create(WebKitWebView* webview, WebKitNavigationAction* action, gpointer) {
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const auto address = browser_address_for(uri != nullptr ? uri : "",
                                           webkit_navigation_action_is_user_gesture(action));
  if (!address) {
    KV_LOG_DEBUG(TARGET, "A new window was refused: {}", address.error());
    return nullptr;
  }
  const GObjectPtr<GdkAppLaunchContext> launch(
      gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(webview))));
  GError* raw_error = nullptr;
  if (!g_app_info_launch_default_for_uri(address->c_str(), G_APP_LAUNCH_CONTEXT(launch.get()),
                                         &raw_error)) {
    const GErrorPtr error(raw_error);
    KV_LOG_WARN(TARGET, "Failed to open a link in the web browser: {}",
                error ? error->message : "unknown error");
  }
  return nullptr;
}

}  // namespace

Result<std::string> browser_address_for(std::string_view uri, bool user_gesture) {
  if (!user_gesture)
    return fail("the page asked without a click");
  const auto url = platform::parse_url(uri);
  if (!url || (url->record().scheme != "http" && url->record().scheme != "https"))
    return fail("not an http or https address");
  return url->href();
}

void connect_new_window_handling(detail::WindowImpl& impl) {
  g_signal_connect(impl.webview, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace korvane::shell::gtk
