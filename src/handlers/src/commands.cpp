#include "handlers/commands.h"

#include <array>
#include <cstddef>

#include "handlers/navigation.h"
#include "handlers/playback.h"
#include "handlers/view.h"
#include "shell/accelerator.h"

namespace korvane::handlers {
namespace {

template <void (*Handler)(const shell::Window&)>
void on_window(shell::App&, const shell::Window& window) {
  Handler(window);
}

template <float Rate>
void at_speed(shell::App&, const shell::Window& window) {
  playback::set_playback_speed(window, Rate);
}

constexpr MenuRow item(std::string_view id, std::string_view label, std::string_view accelerator,
                       Action action) {
  return {RowKind::Item, id, label, accelerator, action};
}

constexpr MenuRow check_item(std::string_view id, std::string_view label,
                             std::string_view accelerator, Action action) {
  return {RowKind::CheckItem, id, label, accelerator, action};
}

constexpr MenuRow separator() {
  return {RowKind::Separator, {}, {}, {}};
}

constexpr MenuRow submenu(std::string_view label, std::span<const MenuRow> entries) {
  return {RowKind::Submenu, {}, label, {}, nullptr, entries};
}

constexpr std::array VIEW = {
    check_item("always_on_top", "Always on Top", "CmdOrCtrl+Shift+T",
               on_window<view::toggle_always_on_top>),
    item("fullscreen", "Enter Fullscreen", "CmdOrCtrl+Ctrl+F", on_window<view::toggle_fullscreen>),
    item("pip", "Picture-in-Picture", "CmdOrCtrl+Shift+P",
         on_window<view::toggle_picture_in_picture>),
    item("theater_mode", "Theater Mode", "T", on_window<view::toggle_theater_mode>),
    separator(),
    item("zoom_in", "Zoom In", "CmdOrCtrl+Plus", on_window<view::zoom_in_page>),
    item("zoom_out", "Zoom Out", "CmdOrCtrl+-", on_window<view::zoom_out_page>),
    item("zoom_reset", "Actual Size", "CmdOrCtrl+0", on_window<view::reset_zoom>),
};

constexpr std::array PLAYBACK_SPEED = {
    item("speed_0.5", "0.5x", {}, at_speed<0.5f>),
    item("speed_1", "1x (Normal)", {}, at_speed<1.0f>),
    item("speed_1.25", "1.25x", {}, at_speed<1.25f>),
    item("speed_1.5", "1.5x", {}, at_speed<1.5f>),
    item("speed_2", "2x", {}, at_speed<2.0f>),
};

constexpr std::array PLAYBACK = {
    item("play_pause", "Play/Pause", "Space", on_window<playback::play_pause>),
    item("next_video", "Next Video", "Shift+N", on_window<playback::next_video>),
    item("mute_toggle", "Mute/Unmute", "M", on_window<playback::toggle_mute>),
    separator(),
    submenu("Playback Speed", PLAYBACK_SPEED),
    separator(),
    item("volume_up", "Volume Up", "Up", on_window<playback::volume_up>),
    item("volume_down", "Volume Down", "Down", on_window<playback::volume_down>),
};

constexpr std::array NAVIGATION = {
    item("back", "Back", "CmdOrCtrl+[", on_window<navigation::go_back>),
    item("forward", "Forward", "CmdOrCtrl+]", on_window<navigation::go_forward>),
    item("reload", "Reload", "CmdOrCtrl+R", on_window<navigation::reload_page>),
    item("home", "Home", "CmdOrCtrl+Shift+H", on_window<navigation::go_home>),
    separator(),
    item("quick_search", "Search", "CmdOrCtrl+K", on_window<navigation::focus_search>),
    item("copy_url", "Copy Video URL", "CmdOrCtrl+Shift+C", navigation::copy_current_url),
};

constexpr std::array MENUS = {
    submenu("View", VIEW),
    submenu("Playback", PLAYBACK),
    submenu("Navigation", NAVIGATION),
};

// Whether `holds` is true of every row, nested ones included.
template <typename Check>
constexpr bool every_row(std::span<const MenuRow> rows, Check holds) {
  for (const MenuRow& row : rows) {
    if (!holds(row) || !every_row(row.entries, holds))
      return false;
  }
  return true;
}

constexpr std::size_t commands_named(std::span<const MenuRow> rows, std::string_view id) {
  std::size_t count = 0;
  for (const MenuRow& row : rows) {
    count += (is_command(row) && row.id == id ? 1 : 0) + commands_named(row.entries, id);
  }
  return count;
}

static_assert(every_row(MENUS,
                        [](const MenuRow& row) {
                          return row.accelerator.empty() ||
                                 shell::parse_accelerator(row.accelerator).has_value();
                        }),
              "an accelerator text does not parse");
static_assert(every_row(MENUS,
                        [](const MenuRow& row) {
                          return is_command(row) ? !row.id.empty() && row.action != nullptr
                                                 : row.id.empty() && row.action == nullptr;
                        }),
              "a command lacks its identifier or its action");
static_assert(every_row(MENUS,
                        [](const MenuRow& row) {
                          return !is_command(row) || commands_named(MENUS, row.id) == 1;
                        }),
              "two commands share an identifier");

}  // namespace

constinit const std::span<const MenuRow> MENU_BAR = MENUS;

}  // namespace korvane::handlers
