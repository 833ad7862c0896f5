#include "handlers/dispatch.h"

#include <array>
#include <string_view>

#include "handlers/navigation.h"
#include "handlers/playback.h"
#include "handlers/view.h"
#include "logging/log.h"

namespace korvane::handlers {
namespace {

using Command = void (*)(shell::App&, const shell::Window&);

struct Route {
  std::string_view id;
  Command run;
};

template <void (*Handler)(const shell::Window&)>
void on_window(shell::App&, const shell::Window& window) {
  Handler(window);
}

template <float Rate>
void at_speed(shell::App&, const shell::Window& window) {
  playback::set_playback_speed(window, Rate);
}

constexpr std::array ROUTES = {
    Route{"back", on_window<navigation::go_back>},
    Route{"forward", on_window<navigation::go_forward>},
    Route{"reload", on_window<navigation::reload_page>},
    Route{"home", on_window<navigation::go_home>},
    Route{"quick_search", on_window<navigation::focus_search>},
    Route{"copy_url", navigation::copy_current_url},
    Route{"always_on_top", on_window<view::toggle_always_on_top>},
    Route{"fullscreen", on_window<view::toggle_fullscreen>},
    Route{"pip", on_window<view::toggle_picture_in_picture>},
    Route{"zoom_in", on_window<view::zoom_in_page>},
    Route{"zoom_out", on_window<view::zoom_out_page>},
    Route{"zoom_reset", on_window<view::reset_zoom>},
    Route{"theater_mode", on_window<view::toggle_theater_mode>},
    Route{"next_video", on_window<playback::next_video>},
    Route{"play_pause", on_window<playback::play_pause>},
    Route{"mute_toggle", on_window<playback::toggle_mute>},
    Route{"volume_up", on_window<playback::volume_up>},
    Route{"volume_down", on_window<playback::volume_down>},
    Route{"speed_0.5", at_speed<0.5f>},
    Route{"speed_1", at_speed<1.0f>},
    Route{"speed_1.25", at_speed<1.25f>},
    Route{"speed_1.5", at_speed<1.5f>},
    Route{"speed_2", at_speed<2.0f>},
};

}  // namespace

void handle_menu_event(shell::App& app, const shell::MenuEvent& event) {
  const auto window = app.get_window("main");
  if (!window) {
    KV_LOG_WARN("korvane::handlers", "Main window not found for menu event");
    return;
  }
  for (const Route& route : ROUTES) {
    if (route.id == event.id) {
      route.run(app, *window);
      return;
    }
  }
}

}  // namespace korvane::handlers
