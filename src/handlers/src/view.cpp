#include "handlers/view.h"

#include <string_view>

#include "logging/log.h"

namespace korvane::handlers::view {

std::uint32_t ZOOM_LEVEL = 100;

namespace {

constexpr std::string_view TARGET = "korvane::handlers::view";
constexpr std::uint32_t ZOOM_STEP = 10;
constexpr std::uint32_t ZOOM_MIN = 50;
constexpr std::uint32_t ZOOM_MAX = 200;
constexpr std::uint32_t ZOOM_DEFAULT = 100;

constexpr std::string_view PICTURE_IN_PICTURE_SCRIPT =
    "(()=>{const v=document.querySelector('video');document.pictureInPictureElement?"
    "document.exitPictureInPicture():v?.requestPictureInPicture()})()";
constexpr std::string_view THEATER_MODE_SCRIPT =
    "document.querySelector('.ytp-size-button')?.click()";

// Stores the new level before applying it: a failed zoom leaves the new
// level in place while the web view keeps its old factor.
[[nodiscard]] shell::Result<void> apply_zoom(const shell::Window& window, std::uint32_t level) {
  ZOOM_LEVEL = level;
  return window.set_zoom(static_cast<double>(level) / 100.0);
}

using ErrorMessage = fmt::format_string<const shell::Error&>;

// Turns one of the window's switches the other way; a switch that cannot be
// read is left alone.
void flip(const shell::Window& window, shell::Result<bool> (shell::Window::*is_on)() const,
          shell::Result<void> (shell::Window::*set)(bool) const, ErrorMessage read_failed,
          ErrorMessage set_failed) {
  auto on = (window.*is_on)();
  if (!on) {
    KV_LOG_ERROR(TARGET, read_failed, on.error());
    return;
  }
  if (auto done = (window.*set)(!*on); !done) {
    KV_LOG_ERROR(TARGET, set_failed, done.error());
  }
}

}  // namespace

std::uint32_t zoomed_in(std::uint32_t level) {
  return level >= ZOOM_MAX - ZOOM_STEP ? ZOOM_MAX : level + ZOOM_STEP;
}

std::uint32_t zoomed_out(std::uint32_t level) {
  const std::uint32_t lowered = level < ZOOM_STEP ? 0 : level - ZOOM_STEP;
  return lowered < ZOOM_MIN ? ZOOM_MIN : lowered;
}

void toggle_always_on_top(const shell::Window& window) {
  flip(window, &shell::Window::is_always_on_top, &shell::Window::set_always_on_top,
       "Failed to get always on top state: {}", "Failed to toggle always on top: {}");
}

void toggle_fullscreen(const shell::Window& window) {
  flip(window, &shell::Window::is_fullscreen, &shell::Window::set_fullscreen,
       "Failed to get fullscreen state: {}", "Failed to toggle fullscreen: {}");
}

void toggle_picture_in_picture(const shell::Window& window) {
  if (auto done = window.eval(PICTURE_IN_PICTURE_SCRIPT); !done) {
    KV_LOG_ERROR(TARGET, "Failed to activate Picture-in-Picture: {}", done.error());
  }
}

void toggle_theater_mode(const shell::Window& window) {
  static_cast<void>(window.eval(THEATER_MODE_SCRIPT));
}

void zoom_in_page(const shell::Window& window) {
  if (auto done = apply_zoom(window, zoomed_in(ZOOM_LEVEL)); !done) {
    KV_LOG_ERROR(TARGET, "Failed to zoom in: {}", done.error());
  }
}

void zoom_out_page(const shell::Window& window) {
  if (auto done = apply_zoom(window, zoomed_out(ZOOM_LEVEL)); !done) {
    KV_LOG_ERROR(TARGET, "Failed to zoom out: {}", done.error());
  }
}

void reset_zoom(const shell::Window& window) {
  if (auto done = apply_zoom(window, ZOOM_DEFAULT); !done) {
    KV_LOG_ERROR(TARGET, "Failed to reset zoom: {}", done.error());
  }
}

}  // namespace korvane::handlers::view
