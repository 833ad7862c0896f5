#include "shell/menu.h"

#include <fmt/format.h>

#include <utility>

#include "shell/app.h"
#include "shell/backend.h"

namespace korvane::shell {
namespace {

std::string next_id(App& app, std::string_view kind) {
  return fmt::format("{}-{}", kind, app.core().next_menu_id++);
}

std::optional<Accelerator> accelerator_of(const std::optional<std::string>& text) {
  if (!text)
    return std::nullopt;
  return parse_accelerator(*text);
}

// Depth-first search through `entries` and the submenus within; `Entry` is
// MenuEntry or const MenuEntry.
template <typename Entry, typename Entries>
Entry* find_in(Entries& entries, std::string_view id) {
  for (auto& entry : entries) {
    Entry* found = std::visit(
        [&](auto& e) -> Entry* {
          if (e.id == id)
            return &entry;
          if constexpr (requires { e.entries; })
            return find_in<Entry>(e.entries, id);
          return nullptr;
        },
        entry);
    if (found)
      return found;
  }
  return nullptr;
}

template <typename Entry, typename Bar>
Entry* find_in_bar(Bar& bar, std::string_view id) {
  for (auto& submenu : bar.submenus) {
    if (Entry* found = find_in<Entry>(submenu.entries, id))
      return found;
  }
  return nullptr;
}

}  // namespace

Result<MenuItem> menu_item(App& app, std::string id, std::string label, bool enabled,
                           std::optional<std::string> accelerator) {
  if (auto ok = detail::on_menu_create(app); !ok)
    return std::unexpected(ok.error());
  auto parsed = accelerator_of(accelerator);
  return MenuItem{std::move(id), std::move(label), enabled, std::move(accelerator),
                  std::move(parsed)};
}

Result<CheckMenuItem> check_menu_item(App& app, std::string id, std::string label, bool enabled,
                                      bool checked, std::optional<std::string> accelerator) {
  if (auto ok = detail::on_menu_create(app); !ok)
    return std::unexpected(ok.error());
  auto parsed = accelerator_of(accelerator);
  return CheckMenuItem{std::move(id), std::move(label),       enabled,
                       checked,       std::move(accelerator), std::move(parsed)};
}

Result<MenuSeparator> menu_separator(App& app) {
  if (auto ok = detail::on_menu_create(app); !ok)
    return std::unexpected(ok.error());
  return MenuSeparator{next_id(app, "separator")};
}

Result<Submenu> submenu(App& app, std::string label, bool enabled, std::vector<MenuEntry> entries) {
  if (auto ok = detail::on_menu_create(app); !ok)
    return std::unexpected(ok.error());
  return Submenu{next_id(app, "submenu"), std::move(label), enabled, std::move(entries)};
}

Result<MenuBar> menu_bar(App& app, std::vector<Submenu> submenus) {
  if (auto ok = detail::on_menu_create(app); !ok)
    return std::unexpected(ok.error());
  return MenuBar{std::move(submenus)};
}

const MenuEntry* find_menu_entry(const MenuBar& bar, std::string_view id) {
  return find_in_bar<const MenuEntry>(bar, id);
}

MenuEntry* find_menu_entry(MenuBar& bar, std::string_view id) {
  return find_in_bar<MenuEntry>(bar, id);
}

}  // namespace korvane::shell
