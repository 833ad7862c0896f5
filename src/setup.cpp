#include <string>
#include <utility>

#include "app/app.h"
#include "app/menu.h"
#include "app/page_scripts.h"
#include "context/settings.h"
#include "logging/log.h"
#include "platform/url.h"
#include "shell/window.h"

namespace korvane {

shell::Result<void> setup_app(shell::App& app) {
  KV_LOG_INFO("korvane", "Setting up application menus and window");

  auto menu = build_menu(app);
  if (!menu) {
    return std::unexpected(std::move(menu.error()));
  }
  if (auto installed = app.set_menu(std::move(*menu)); !installed) {
    return std::unexpected(std::move(installed.error()));
  }

  auto home = platform::parse_url(context::HOME_URL);
  if (!home) {
    logging::fatal(
        fmt::format("HOME_URL \"{}\" is not a URL: {}", context::HOME_URL, home.error().message));
  }
  // The shell owns the window; the handle is let go at once.
  if (auto window = shell::WindowBuilder(app, "main", shell::RemoteUrl{std::move(*home)})
                        .title("YouTube")
                        .inner_size({1280, 720})
                        .min_inner_size({480, 360})
                        .theme(shell::Theme::Dark)
                        .initialization_script(std::string(THEME_SCRIPT))
                        .initialization_script(std::string(FULLSCREEN_SCRIPT))
                        .build();
      !window) {
    return std::unexpected(std::move(window.error()));
  }

  KV_LOG_INFO("korvane", "Application setup complete");
  return {};
}

}  // namespace korvane
