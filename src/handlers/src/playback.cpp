#include "handlers/playback.h"

#include <array>
#include <charconv>
#include <string_view>

namespace korvane::handlers::playback {
namespace {

void evaluate_dropping_failure(const shell::Window& window, std::string_view script) {
  static_cast<void>(window.eval(script));
}

}  // namespace

void play_pause(const shell::Window& window) {
  evaluate_dropping_failure(
      window, "(()=>{const v=document.querySelector('video');v.paused?v.play():v.pause()})()");
}

void next_video(const shell::Window& window) {
  evaluate_dropping_failure(window, "document.querySelector('.ytp-next-button')?.click()");
}

void toggle_mute(const shell::Window& window) {
  evaluate_dropping_failure(window,
                            "(()=>{const v=document.querySelector('video');v.muted=!v.muted})()");
}

void volume_up(const shell::Window& window) {
  evaluate_dropping_failure(
      window,
      "(()=>{const v=document.querySelector('video');v.volume=Math.min(1,v.volume+0.1)})()");
}

void volume_down(const shell::Window& window) {
  evaluate_dropping_failure(
      window,
      "(()=>{const v=document.querySelector('video');v.volume=Math.max(0,v.volume-0.1)})()");
}

void set_playback_speed(const shell::Window& window, float rate) {
  evaluate_dropping_failure(
      window, "document.querySelector('video').playbackRate=" + playback_rate_text(rate));
}

std::string playback_rate_text(float rate) {
  // Fixed notation without a precision is the shortest text that reads back
  // as the same float.
  std::array<char, 64> buffer{};
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), rate, std::chars_format::fixed);
  return std::string(buffer.data(), written.ptr);
}

}  // namespace korvane::handlers::playback
