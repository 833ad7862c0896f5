#include "app/menu.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {
namespace {

enum class Kind { Item, CheckItem, Separator, Submenu };

struct Entry {
  Kind kind;
  std::string_view id;
  std::string_view label;
  std::string_view accelerator;  // empty for none
  std::span<const Entry> entries = {};
};

constexpr Entry separator() {
  return {Kind::Separator, {}, {}, {}};
}

constexpr std::array VIEW = {
    Entry{Kind::CheckItem, "always_on_top", "Always on Top", "CmdOrCtrl+Shift+T"},
    Entry{Kind::Item, "fullscreen", "Enter Fullscreen", "CmdOrCtrl+Ctrl+F"},
    Entry{Kind::Item, "pip", "Picture-in-Picture", "CmdOrCtrl+Shift+P"},
    Entry{Kind::Item, "theater_mode", "Theater Mode", "T"},
    separator(),
    Entry{Kind::Item, "zoom_in", "Zoom In", "CmdOrCtrl+Plus"},
    Entry{Kind::Item, "zoom_out", "Zoom Out", "CmdOrCtrl+-"},
    Entry{Kind::Item, "zoom_reset", "Actual Size", "CmdOrCtrl+0"},
};

constexpr std::array PLAYBACK_SPEED = {
    Entry{Kind::Item, "speed_0.5", "0.5x", {}},   Entry{Kind::Item, "speed_1", "1x (Normal)", {}},
    Entry{Kind::Item, "speed_1.25", "1.25x", {}}, Entry{Kind::Item, "speed_1.5", "1.5x", {}},
    Entry{Kind::Item, "speed_2", "2x", {}},
};

constexpr std::array PLAYBACK = {
    Entry{Kind::Item, "play_pause", "Play/Pause", "Space"},
    Entry{Kind::Item, "next_video", "Next Video", "Shift+N"},
    Entry{Kind::Item, "mute_toggle", "Mute/Unmute", "M"},
    separator(),
    Entry{Kind::Submenu, {}, "Playback Speed", {}, PLAYBACK_SPEED},
    separator(),
    Entry{Kind::Item, "volume_up", "Volume Up", "Up"},
    Entry{Kind::Item, "volume_down", "Volume Down", "Down"},
};

constexpr std::array NAVIGATION = {
    Entry{Kind::Item, "back", "Back", "CmdOrCtrl+["},
    Entry{Kind::Item, "forward", "Forward", "CmdOrCtrl+]"},
    Entry{Kind::Item, "reload", "Reload", "CmdOrCtrl+R"},
    Entry{Kind::Item, "home", "Home", "CmdOrCtrl+Shift+H"},
    separator(),
    Entry{Kind::Item, "quick_search", "Search", "CmdOrCtrl+K"},
    Entry{Kind::Item, "copy_url", "Copy Video URL", "CmdOrCtrl+Shift+C"},
};

constexpr std::array MENU_BAR = {
    Entry{Kind::Submenu, {}, "View", {}, VIEW},
    Entry{Kind::Submenu, {}, "Playback", {}, PLAYBACK},
    Entry{Kind::Submenu, {}, "Navigation", {}, NAVIGATION},
};

std::optional<std::string> accelerator_of(const Entry& entry) {
  if (entry.accelerator.empty()) {
    return std::nullopt;
  }
  return std::string(entry.accelerator);
}

shell::Result<shell::MenuEntry> build_item(shell::App& app, const Entry& entry) {
  if (entry.kind == Kind::CheckItem) {
    return shell::check_menu_item(app, std::string(entry.id), std::string(entry.label), true, false,
                                  accelerator_of(entry));
  }
  return shell::menu_item(app, std::string(entry.id), std::string(entry.label), true,
                          accelerator_of(entry));
}

// A submenu is made in three rounds: its items in order, then its nested
// submenus, then the assembly, which makes the separators where they stand.
shell::Result<shell::Submenu> build_submenu(shell::App& app, const Entry& menu) {
  std::vector<std::optional<shell::MenuEntry>> made(menu.entries.size());
  for (std::size_t i = 0; i < menu.entries.size(); ++i) {
    const Entry& entry = menu.entries[i];
    if (entry.kind == Kind::Item || entry.kind == Kind::CheckItem) {
      auto item = build_item(app, entry);
      if (!item) {
        return std::unexpected(std::move(item.error()));
      }
      made[i] = std::move(*item);
    }
  }
  for (std::size_t i = 0; i < menu.entries.size(); ++i) {
    if (menu.entries[i].kind == Kind::Submenu) {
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
    if (menu.entries[i].kind == Kind::Separator) {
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
  menus.reserve(MENU_BAR.size());
  for (const Entry& menu : MENU_BAR) {
    auto built = build_submenu(app, menu);
    if (!built) {
      return std::unexpected(std::move(built.error()));
    }
    menus.push_back(std::move(*built));
  }
  return shell::menu_bar(app, std::move(menus));
}

}  // namespace korvane
