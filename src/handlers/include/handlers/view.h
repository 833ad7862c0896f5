// View commands: always on top, fullscreen, picture-in-picture, theatre mode
// and page zoom. Failures are logged at error level with the target
// `korvane::handlers::view`, except theatre mode's, which are dropped.
#pragma once

#include <cstdint>

#include "shell/window.h"

namespace korvane::handlers::view {

// The page zoom in percent, 50 to 200 in steps of 10; 100 at start. Only the
// zoom commands touch it, on the main thread.
extern std::uint32_t ZOOM_LEVEL;

std::uint32_t zoomed_in(std::uint32_t level);
std::uint32_t zoomed_out(std::uint32_t level);

void toggle_always_on_top(const shell::Window& window);
void toggle_fullscreen(const shell::Window& window);
void toggle_picture_in_picture(const shell::Window& window);
void toggle_theater_mode(const shell::Window& window);
void zoom_in_page(const shell::Window& window);
void zoom_out_page(const shell::Window& window);
void reset_zoom(const shell::Window& window);

}  // namespace korvane::handlers::view
