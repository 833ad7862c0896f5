#include "app/menu.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "handlers/commands.h"

namespace korvane {
namespace {

using handlers::MenuRow;
using handlers::RowKind;

std::optional<std::string> accelerator_of(const MenuRow& row) {
  if (row.accelerator.empty()) {
    return std::nullopt;
  }
  return std::string(row.accelerator);
}

[[nodiscard]] shell::Result<shell::MenuEntry> build_item(shell::App& app, const MenuRow& row) {
  if (row.kind == RowKind::CheckItem) {
    return shell::check_menu_item(app, std::string(row.id), std::string(row.label), true, false,
                                  accelerator_of(row));
  }
  return shell::menu_item(app, std::string(row.id), std::string(row.label), true,
                          accelerator_of(row));
}

// A submenu is made in three rounds: its items in order, then its nested
// submenus, then the assembly, which makes the separators where they stand.
[[nodiscard]] shell::Result<shell::Submenu> build_submenu(shell::App& app, const MenuRow& menu) {
  std::vector<std::optional<shell::MenuEntry>> made(menu.entries.size());
  for (std::size_t i = 0; i < menu.entries.size(); ++i) {
    const MenuRow& row = menu.entries[i];
    if (handlers::is_command(row)) {
      auto item = build_item(app, row);
      if (!item) {
        return std::unexpected(std::move(item.error()));
      }
      made[i] = std::move(*item);
    }
  }
  for (std::size_t i = 0; i < menu.entries.size(); ++i) {
    if (menu.entries[i].kind == RowKind::Submenu) {
      auto nested = build_submenu(app, menu.entries[i]);
      if (!nested) {
        return std::unexpected(std::move(nested.error()));
      }
      made[i] = std::move(*nested);
    }
  }
  std::vector<shell::MenuEntry> entries;
  entries.reserve(made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (menu.entries[i].kind == RowKind::Separator) {
      auto line = shell::menu_separator(app);
      if (!line) {
        return std::unexpected(std::move(line.error()));
      }
      made[i] = std::move(*line);
    }
    entries.push_back(std::move(*made[i]));
  }
  return shell::submenu(app, std::string(menu.label), true, std::move(entries));
}

}  // namespace

shell::Result<shell::MenuBar> build_menu(shell::App& app) {
  std::vector<shell::Submenu> menus;
  menus.reserve(handlers::MENU_BAR.size());
  for (const MenuRow& menu : handlers::MENU_BAR) {
    auto built = build_submenu(app, menu);
    if (!built) {
      return std::unexpected(std::move(built.error()));
    }
    menus.push_back(std::move(*built));
  }
  return shell::menu_bar(app, std::move(menus));
}

}  // namespace korvane
