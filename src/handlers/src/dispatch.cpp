#include "handlers/dispatch.h"

#include <span>
#include <string_view>

#include "handlers/commands.h"
#include "logging/log.h"

namespace korvane::handlers {
namespace {

// The command among `rows` and their submenus whose identifier is exactly
// `id`, or null.
const MenuRow* find_command(std::span<const MenuRow> rows, std::string_view id) {
  for (const MenuRow& row : rows) {
    if (is_command(row) && row.id == id)
      return &row;
    if (const MenuRow* found = find_command(row.entries, id))
      return found;
  }
  return nullptr;
}

}  // namespace

void handle_menu_event(shell::App& app, const shell::MenuEvent& event) {
  const auto window = app.get_window("main");
  if (!window) {
    KV_LOG_WARN("korvane::handlers", "Main window not found for menu event");
    return;
  }
  if (const MenuRow* command = find_command(MENU_BAR, event.id)) {
    command->action(app, *window);
  }
}

}  // namespace korvane::handlers
