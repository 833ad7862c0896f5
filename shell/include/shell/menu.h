// The menu model: items, check items, separators and submenus, assembled into
// a menu bar that `App::set_menu` installs for the whole application. The
// model is plain data; the backend shows it. Every entry has an identifier:
// items and check items carry the caller's, separators and submenus get one
// from the shell ("separator-3", "submenu-7"). Activating an item reports a
// `MenuEvent` with its identifier to the menu-event hooks; a check item flips
// its own mark first. Separators and submenus report nothing.
//
//   auto item = shell::menu_item(app, "zoom_in", "Zoom In", true, "CmdOrCtrl+Plus");
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/accelerator.h"
#include "shell/error.h"

namespace korvane::shell {

class App;

struct MenuItem {
  std::string id;
  std::string label;
  bool enabled = true;
  std::optional<std::string> accelerator_text;
  std::optional<Accelerator> accelerator;  // absent when the text does not parse
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct CheckMenuItem {
  std::string id;
  std::string label;
  bool enabled = true;
  bool checked = false;
  std::optional<std::string> accelerator_text;
  std::optional<Accelerator> accelerator;
  friend bool operator==(const CheckMenuItem&, const CheckMenuItem&) = default;
};

struct MenuSeparator {
  std::string id;
  friend bool operator==(const MenuSeparator&, const MenuSeparator&) = default;
};

struct Submenu;
using MenuEntry = std::variant<MenuItem, CheckMenuItem, MenuSeparator, Submenu>;

struct Submenu {
  std::string id;
  std::string label;
  bool enabled = true;
  std::vector<MenuEntry> entries;
  friend bool operator==(const Submenu&, const Submenu&) = default;
};

struct MenuBar {
  std::vector<Submenu> submenus;
  friend bool operator==(const MenuBar&, const MenuBar&) = default;
};

// What a menu-event hook receives: the identifier of the activated item.
struct MenuEvent {
  std::string id;
};

// The creation operations. Each can fail with the shell's error.
[[nodiscard]] Result<MenuItem> menu_item(App& app, std::string id, std::string label, bool enabled,
                                         std::optional<std::string> accelerator = std::nullopt);
[[nodiscard]] Result<CheckMenuItem> check_menu_item(
    App& app, std::string id, std::string label, bool enabled, bool checked,
    std::optional<std::string> accelerator = std::nullopt);
[[nodiscard]] Result<MenuSeparator> menu_separator(App& app);
[[nodiscard]] Result<Submenu> submenu(App& app, std::string label, bool enabled,
                                      std::vector<MenuEntry> entries);
[[nodiscard]] Result<MenuBar> menu_bar(App& app, std::vector<Submenu> submenus);

// The entry with this identifier anywhere in the bar, or null.
const MenuEntry* find_menu_entry(const MenuBar& bar, std::string_view id);
MenuEntry* find_menu_entry(MenuBar& bar, std::string_view id);

}  // namespace korvane::shell
