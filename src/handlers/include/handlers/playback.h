// Playback commands on the page's first video: play/pause, next, mute,
// volume and speed. They write no log lines: a failure to hand the script to
// the web view is dropped.
#pragma once

#include <string>

#include "shell/window.h"

namespace korvane::handlers::playback {

void play_pause(const shell::Window& window);
void next_video(const shell::Window& window);
void toggle_mute(const shell::Window& window);
void volume_up(const shell::Window& window);
void volume_down(const shell::Window& window);
void set_playback_speed(const shell::Window& window, float rate);

// The shortest decimal text that reads back as the same float, without an
// exponent or a trailing ".0": 0.5f gives "0.5", 2.0f gives "2".
std::string playback_rate_text(float rate);

}  // namespace korvane::handlers::playback
