// The page-bridge modules whose commands pages can call: each module's
// commands (in ascending byte order) and the members of its default
// permission set (in stored order).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace korvane::context {

struct ModuleCommands {
  std::string_view key;
  std::span<const std::string_view> commands;
  std::span<const std::string_view> default_members;
};

namespace module_data {

using namespace std::string_view_literals;

inline constexpr std::array CLIPBOARD_COMMANDS = {
    "clear"sv, "read_image"sv, "read_text"sv, "write_html"sv, "write_image"sv, "write_text"sv,
};

inline constexpr std::array CORE_DEFAULT = {
    "core:path:default"sv,      "core:event:default"sv, "core:window:default"sv,
    "core:webview:default"sv,   "core:app:default"sv,   "core:image:default"sv,
    "core:resources:default"sv, "core:menu:default"sv,  "core:tray:default"sv,
};

inline constexpr std::array APP_COMMANDS = {
    "app_hide"sv,
    "app_show"sv,
    "bundle_type"sv,
    "default_window_icon"sv,
    "fetch_data_store_identifiers"sv,
    "identifier"sv,
    "name"sv,
    "register_listener"sv,
    "remove_data_store"sv,
    "remove_listener"sv,
    "set_app_theme"sv,
    "set_dock_visibility"sv,
    "version"sv,
    "webshell_version"sv,
};
inline constexpr std::array APP_DEFAULT = {
    "allow-version"sv,         "allow-name"sv,        "allow-webshell-version"sv,
    "allow-identifier"sv,      "allow-bundle-type"sv, "allow-register-listener"sv,
    "allow-remove-listener"sv,
};

inline constexpr std::array EVENT_COMMANDS = {"emit"sv, "emit_to"sv, "listen"sv, "unlisten"sv};
inline constexpr std::array EVENT_DEFAULT = {
    "allow-listen"sv,
    "allow-unlisten"sv,
    "allow-emit"sv,
    "allow-emit-to"sv,
};

inline constexpr std::array IMAGE_COMMANDS = {
    "from_bytes"sv, "from_path"sv, "new"sv, "rgba"sv, "size"sv,
};
inline constexpr std::array IMAGE_DEFAULT = {
    "allow-new"sv, "allow-from-bytes"sv, "allow-from-path"sv, "allow-rgba"sv, "allow-size"sv,
};

inline constexpr std::array MENU_COMMANDS = {
    "append"sv,
    "create_default"sv,
    "get"sv,
    "insert"sv,
    "is_checked"sv,
    "is_enabled"sv,
    "items"sv,
    "new"sv,
    "popup"sv,
    "prepend"sv,
    "remove"sv,
    "remove_at"sv,
    "set_accelerator"sv,
    "set_as_app_menu"sv,
    "set_as_help_menu_for_nsapp"sv,
    "set_as_window_menu"sv,
    "set_as_windows_menu_for_nsapp"sv,
    "set_checked"sv,
    "set_enabled"sv,
    "set_icon"sv,
    "set_text"sv,
    "text"sv,
};
inline constexpr std::array MENU_DEFAULT = {
    "allow-new"sv,
    "allow-append"sv,
    "allow-prepend"sv,
    "allow-insert"sv,
    "allow-remove"sv,
    "allow-remove-at"sv,
    "allow-items"sv,
    "allow-get"sv,
    "allow-popup"sv,
    "allow-create-default"sv,
    "allow-set-as-app-menu"sv,
    "allow-set-as-window-menu"sv,
    "allow-text"sv,
    "allow-set-text"sv,
    "allow-is-enabled"sv,
    "allow-set-enabled"sv,
    "allow-set-accelerator"sv,
    "allow-set-as-windows-menu-for-nsapp"sv,
    "allow-set-as-help-menu-for-nsapp"sv,
    "allow-is-checked"sv,
    "allow-set-checked"sv,
    "allow-set-icon"sv,
};

inline constexpr std::array PATH_COMMANDS = {
    "basename"sv, "dirname"sv,   "extname"sv, "is_absolute"sv,
    "join"sv,     "normalize"sv, "resolve"sv, "resolve_directory"sv,
};
inline constexpr std::array PATH_DEFAULT = {
    "allow-resolve-directory"sv, "allow-resolve"sv, "allow-normalize"sv, "allow-join"sv,
    "allow-dirname"sv,           "allow-extname"sv, "allow-basename"sv,  "allow-is-absolute"sv,
};

inline constexpr std::array RESOURCES_COMMANDS = {"close"sv};
inline constexpr std::array RESOURCES_DEFAULT = {"allow-close"sv};

inline constexpr std::array TRAY_COMMANDS = {
    "get_by_id"sv,
    "new"sv,
    "remove_by_id"sv,
    "set_icon"sv,
    "set_icon_as_template"sv,
    "set_menu"sv,
    "set_show_menu_on_left_click"sv,
    "set_temp_dir_path"sv,
    "set_title"sv,
    "set_tooltip"sv,
    "set_visible"sv,
};
inline constexpr std::array TRAY_DEFAULT = {
    "allow-new"sv,
    "allow-get-by-id"sv,
    "allow-remove-by-id"sv,
    "allow-set-icon"sv,
    "allow-set-menu"sv,
    "allow-set-tooltip"sv,
    "allow-set-title"sv,
    "allow-set-visible"sv,
    "allow-set-temp-dir-path"sv,
    "allow-set-icon-as-template"sv,
    "allow-set-show-menu-on-left-click"sv,
};

inline constexpr std::array WEBVIEW_COMMANDS = {
    "clear_all_browsing_data"sv,
    "create_webview"sv,
    "create_webview_window"sv,
    "get_all_webviews"sv,
    "internal_toggle_devtools"sv,
    "print"sv,
    "reparent"sv,
    "set_webview_auto_resize"sv,
    "set_webview_background_color"sv,
    "set_webview_focus"sv,
    "set_webview_position"sv,
    "set_webview_size"sv,
    "set_webview_zoom"sv,
    "webview_close"sv,
    "webview_hide"sv,
    "webview_position"sv,
    "webview_show"sv,
    "webview_size"sv,
};
inline constexpr std::array WEBVIEW_DEFAULT = {
    "allow-get-all-webviews"sv,
    "allow-webview-position"sv,
    "allow-webview-size"sv,
    "allow-internal-toggle-devtools"sv,
};

inline constexpr std::array WINDOW_COMMANDS = {
    "available_monitors"sv,
    "center"sv,
    "close"sv,
    "create"sv,
    "current_monitor"sv,
    "cursor_position"sv,
    "destroy"sv,
    "get_all_windows"sv,
    "hide"sv,
    "inner_position"sv,
    "inner_size"sv,
    "internal_toggle_maximize"sv,
    "is_always_on_top"sv,
    "is_closable"sv,
    "is_decorated"sv,
    "is_enabled"sv,
    "is_focused"sv,
    "is_fullscreen"sv,
    "is_maximizable"sv,
    "is_maximized"sv,
    "is_minimizable"sv,
    "is_minimized"sv,
    "is_resizable"sv,
    "is_visible"sv,
    "maximize"sv,
    "minimize"sv,
    "monitor_from_point"sv,
    "outer_position"sv,
    "outer_size"sv,
    "primary_monitor"sv,
    "request_user_attention"sv,
    "scale_factor"sv,
    "set_always_on_bottom"sv,
    "set_always_on_top"sv,
    "set_background_color"sv,
    "set_badge_count"sv,
    "set_badge_label"sv,
    "set_closable"sv,
    "set_content_protected"sv,
    "set_cursor_grab"sv,
    "set_cursor_icon"sv,
    "set_cursor_position"sv,
    "set_cursor_visible"sv,
    "set_decorations"sv,
    "set_effects"sv,
    "set_enabled"sv,
    "set_focus"sv,
    "set_focusable"sv,
    "set_fullscreen"sv,
    "set_icon"sv,
    "set_ignore_cursor_events"sv,
    "set_max_size"sv,
    "set_maximizable"sv,
    "set_min_size"sv,
    "set_minimizable"sv,
    "set_overlay_icon"sv,
    "set_position"sv,
    "set_progress_bar"sv,
    "set_resizable"sv,
    "set_shadow"sv,
    "set_simple_fullscreen"sv,
    "set_size"sv,
    "set_size_constraints"sv,
    "set_skip_taskbar"sv,
    "set_theme"sv,
    "set_title"sv,
    "set_title_bar_style"sv,
    "set_visible_on_all_workspaces"sv,
    "show"sv,
    "start_dragging"sv,
    "start_resize_dragging"sv,
    "theme"sv,
    "title"sv,
    "toggle_maximize"sv,
    "unmaximize"sv,
    "unminimize"sv,
};
inline constexpr std::array WINDOW_DEFAULT = {
    "allow-get-all-windows"sv,    "allow-scale-factor"sv,
    "allow-inner-position"sv,     "allow-outer-position"sv,
    "allow-inner-size"sv,         "allow-outer-size"sv,
    "allow-is-fullscreen"sv,      "allow-is-minimized"sv,
    "allow-is-maximized"sv,       "allow-is-focused"sv,
    "allow-is-decorated"sv,       "allow-is-resizable"sv,
    "allow-is-maximizable"sv,     "allow-is-minimizable"sv,
    "allow-is-closable"sv,        "allow-is-visible"sv,
    "allow-is-enabled"sv,         "allow-title"sv,
    "allow-current-monitor"sv,    "allow-primary-monitor"sv,
    "allow-monitor-from-point"sv, "allow-available-monitors"sv,
    "allow-cursor-position"sv,    "allow-theme"sv,
    "allow-is-always-on-top"sv,   "allow-internal-toggle-maximize"sv,
};

inline constexpr std::array WINDOW_STATE_COMMANDS = {
    "filename"sv,
    "restore_state"sv,
    "save_window_state"sv,
};
inline constexpr std::array WINDOW_STATE_DEFAULT = {
    "allow-filename"sv,
    "allow-restore-state"sv,
    "allow-save-window-state"sv,
};

}  // namespace module_data

// In the order of the module keys.
inline constexpr std::array<ModuleCommands, 12> MODULE_COMMANDS = {{
    {"clipboard-manager", module_data::CLIPBOARD_COMMANDS, {}},
    {"core", {}, module_data::CORE_DEFAULT},
    {"core:app", module_data::APP_COMMANDS, module_data::APP_DEFAULT},
    {"core:event", module_data::EVENT_COMMANDS, module_data::EVENT_DEFAULT},
    {"core:image", module_data::IMAGE_COMMANDS, module_data::IMAGE_DEFAULT},
    {"core:menu", module_data::MENU_COMMANDS, module_data::MENU_DEFAULT},
    {"core:path", module_data::PATH_COMMANDS, module_data::PATH_DEFAULT},
    {"core:resources", module_data::RESOURCES_COMMANDS, module_data::RESOURCES_DEFAULT},
    {"core:tray", module_data::TRAY_COMMANDS, module_data::TRAY_DEFAULT},
    {"core:webview", module_data::WEBVIEW_COMMANDS, module_data::WEBVIEW_DEFAULT},
    {"core:window", module_data::WINDOW_COMMANDS, module_data::WINDOW_DEFAULT},
    {"window-state", module_data::WINDOW_STATE_COMMANDS, module_data::WINDOW_STATE_DEFAULT},
}};

}  // namespace korvane::context
