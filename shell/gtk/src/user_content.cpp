// What every web view carries at document start: the page-bridge transport
// and the page-key listener in an isolated world, then the core's scripts
// (prelude, page-bridge scripts, the window's initialization scripts) in the
// page's own world, in order.
#include <string>

#include "backend_state.h"
#include "scripts.h"

namespace korvane::shell::gtk {

namespace {

// Copies the view into a std::string because WebKit takes a NUL-terminated C string and a view
// need not end in one. A null world puts the script in the page's own world, and any other name
// puts it in that isolated world. Every script runs at document start. The manager takes its own
// reference, so the local one is dropped once the script is added.
void add_script(WebKitUserContentManager* manager, std::string_view text, bool top_frame_only,
                const char* world) {
  const std::string source(text);
  const auto frames =
      top_frame_only ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
  WebKitUserScript* script =
      world == nullptr
          ? webkit_user_script_new(source.c_str(), frames,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
          : webkit_user_script_new_for_world(source.c_str(), frames,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                             nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

// Receives what the page-key listener posts on PAGE_KEY_CHANNEL: a string naming an entry in
// page_key_items. It does nothing if the value does not convert to a string, if the name is
// unknown, or if the item is insensitive. Otherwise it activates the item as if it had been chosen
// from the menu.
void on_page_key(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto& impl = *static_cast<detail::WindowImpl*>(data);
  GCharPtr key(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
  if (!key)
    return;
  const auto found = impl.page_key_items.find(std::string_view(key.get()));
  if (found == impl.page_key_items.end() || !gtk_widget_is_sensitive(found->second))
    return;
  gtk_widget_activate(found->second);
}

}  // namespace

// The two isolated-world scripts are added first, then the core's document-start scripts in the
// order document_start_scripts gives them. The handler is registered in the same isolated world
// that page_keys_script runs in. The signal carries a raw pointer to impl, which on_destroy later
// disconnects by that same pointer.
GObjectPtr<WebKitUserContentManager> user_content_for(detail::WindowImpl& impl) {
  GObjectPtr<WebKitUserContentManager> manager(webkit_user_content_manager_new());
  add_script(manager.get(), bridge_transport_script, false, ISOLATED_WORLD);
  add_script(manager.get(), page_keys_script, true, ISOLATED_WORLD);
  for (const auto& script :
       detail::document_start_scripts(*impl.core, impl.config, bridge_post_script)) {
    add_script(manager.get(), script.text, script.main_frame_only, nullptr);
  }
  g_signal_connect(manager.get(),
                   (std::string("script-message-received::") + PAGE_KEY_CHANNEL).c_str(),
                   G_CALLBACK(on_page_key), &impl);
  webkit_user_content_manager_register_script_message_handler_in_world(
      manager.get(), PAGE_KEY_CHANNEL, ISOLATED_WORLD);
  return manager;
}

}  // namespace korvane::shell::gtk
