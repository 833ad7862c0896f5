// The application's menu model shown as a GtkMenuBar at the top of every
// window, with the items' accelerators in the window's accelerator group.
#include <string>
#include <utility>
#include <variant>

#include "accelerator_keys.h"
#include "backend_state.h"

namespace korvane::shell::gtk {

namespace {

struct ItemData {
  detail::WindowImpl* impl;
  std::string id;
};

void free_item_data(gpointer data, GClosure*) {
  delete static_cast<ItemData*>(data);
}

void on_item_activate(GtkMenuItem*, gpointer data) {
  // The hooks may rebuild this menu, which frees `data`: keep copies.
  detail::Core& core = *static_cast<ItemData*>(data)->impl->core;
  const std::string id = static_cast<ItemData*>(data)->id;
  App app(core);
  detail::activate_menu_item(app, id);
  sync_check_marks(backend_of(core));
}

void connect_activation(GtkWidget* item, detail::WindowImpl& impl, const std::string& id) {
  g_signal_connect_data(item, "activate", G_CALLBACK(on_item_activate), new ItemData{&impl, id},
                        free_item_data, GConnectFlags(0));
}

void add_shortcuts(GtkWidget* item, detail::WindowImpl& impl,
                   const std::optional<Accelerator>& accelerator) {
  if (!accelerator)
    return;
  const auto shortcuts = gdk_shortcuts(*accelerator);
  if (shortcuts.empty())
    return;
  if (is_page_key(accelerator->key)) {
    // Shown in the menu only; the page's key listener delivers it.
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), shortcuts.front().keyval,
                              shortcuts.front().modifiers);
    if (accelerator->modifiers == 0)
      impl.page_key_items.emplace(accelerator->key, item);
    return;
  }
  bool first = true;
  for (const auto& shortcut : shortcuts) {
    if (!gtk_accelerator_valid(shortcut.keyval, shortcut.modifiers))
      continue;
    gtk_widget_add_accelerator(item, "activate", impl.accelerators.get(), shortcut.keyval,
                               shortcut.modifiers, first ? GTK_ACCEL_VISIBLE : GtkAccelFlags(0));
    first = false;
  }
}

GtkWidget* make_entry(detail::WindowImpl& impl, const MenuEntry& entry);

GtkWidget* make_submenu(detail::WindowImpl& impl, const Submenu& submenu) {
  GtkWidget* item = gtk_menu_item_new_with_label(submenu.label.c_str());
  GtkWidget* menu = gtk_menu_new();
  gtk_menu_set_accel_group(GTK_MENU(menu), impl.accelerators.get());
  for (const auto& entry : submenu.entries) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), make_entry(impl, entry));
  }
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
  gtk_widget_set_sensitive(item, submenu.enabled);
  return item;
}

GtkWidget* make_entry(detail::WindowImpl& impl, const MenuEntry& entry) {
  return std::visit(
      [&impl](const auto& value) -> GtkWidget* {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, MenuItem>) {
          GtkWidget* item = gtk_menu_item_new_with_label(value.label.c_str());
          gtk_widget_set_sensitive(item, value.enabled);
          add_shortcuts(item, impl, value.accelerator);
          connect_activation(item, impl, value.id);
          return item;
        } else if constexpr (std::is_same_v<T, CheckMenuItem>) {
          GtkWidget* item = gtk_check_menu_item_new_with_label(value.label.c_str());
          // Setting the mark activates the item, so it comes before the handler.
          gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), value.checked);
          gtk_widget_set_sensitive(item, value.enabled);
          add_shortcuts(item, impl, value.accelerator);
          connect_activation(item, impl, value.id);
          impl.check_items.emplace(value.id, GTK_CHECK_MENU_ITEM(item));
          return item;
        } else if constexpr (std::is_same_v<T, MenuSeparator>) {
          return gtk_separator_menu_item_new();
        } else {
          return make_submenu(impl, value);
        }
      },
      entry);
}

}  // namespace

void rebuild_menu_bar(detail::WindowImpl& impl) {
  if (impl.menu_bar != nullptr)
    gtk_widget_destroy(impl.menu_bar);
  impl.menu_bar = nullptr;
  impl.check_items.clear();
  impl.page_key_items.clear();
  const auto& model = impl.core->menu;
  if (!model)
    return;
  impl.menu_bar = gtk_menu_bar_new();
  for (const auto& submenu : model->submenus) {
    gtk_menu_shell_append(GTK_MENU_SHELL(impl.menu_bar), make_submenu(impl, submenu));
  }
  gtk_box_pack_start(GTK_BOX(impl.layout), impl.menu_bar, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(impl.layout), impl.menu_bar, 0);
  gtk_widget_show_all(impl.menu_bar);
}

void sync_check_marks(detail::Backend& backend) {
  auto& model = backend.core->menu;
  if (!model)
    return;
  for (const auto& impl : backend.core->windows) {
    for (const auto& [id, item] : impl->check_items) {
      const auto* entry = find_menu_entry(*model, id);
      const auto* check = entry ? std::get_if<CheckMenuItem>(entry) : nullptr;
      if (check == nullptr || gtk_check_menu_item_get_active(item) == check->checked)
        continue;
      g_signal_handlers_block_matched(item, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                      reinterpret_cast<gpointer>(on_item_activate), nullptr);
      gtk_check_menu_item_set_active(item, check->checked);
      g_signal_handlers_unblock_matched(item, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                        reinterpret_cast<gpointer>(on_item_activate), nullptr);
    }
  }
}

}  // namespace korvane::shell::gtk

namespace korvane::shell::detail {

Result<void> on_menu_create(App&) {
  if (gdk_display_get_default() == nullptr)
    return fail("menus need a running GTK display");
  return {};
}

}  // namespace korvane::shell::detail
