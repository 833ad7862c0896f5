// The menu commands, one row each — identifier, label, accelerator text and
// action — laid out as the menu bar shows them: View, Playback (with the
// nested "Playback Speed") and Navigation. `build_menu` makes the menu bar
// from these rows and `handle_menu_event` dispatches on them, so an item and
// its command cannot drift apart. Every accelerator text is proved to parse,
// and every identifier to be unique, when the program is compiled.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/app.h"
#include "shell/window.h"

namespace korvane::handlers {

// What a command does with the window `main`.
using Action = void (*)(shell::App& app, const shell::Window& window);

enum class RowKind : std::uint8_t { Item, CheckItem, Separator, Submenu };

struct MenuRow {
  RowKind kind;
  std::string_view id;                    // items and check items
  std::string_view label;                 // all but separators
  std::string_view accelerator;           // empty for none
  Action action = nullptr;                // items and check items
  std::span<const MenuRow> entries = {};  // submenus, in order
};

constexpr bool is_command(const MenuRow& row) {
  return row.kind == RowKind::Item || row.kind == RowKind::CheckItem;
}

// The three menus, in order.
extern const std::span<const MenuRow> MENU_BAR;

}  // namespace korvane::handlers
