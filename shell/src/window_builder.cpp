#include <utility>

#include "shell/window.h"

namespace korvane::shell {

WindowBuilder::WindowBuilder(App& app, std::string label, WebviewUrl url) : app_(&app) {
  config_.label = std::move(label);
  config_.url = std::move(url);
}

WindowBuilder& WindowBuilder::title(std::string title) {
  config_.title = std::move(title);
  return *this;
}

WindowBuilder& WindowBuilder::inner_size(LogicalSize size) {
  config_.inner_size = size;
  return *this;
}

WindowBuilder& WindowBuilder::min_inner_size(LogicalSize size) {
  config_.min_inner_size = size;
  return *this;
}

WindowBuilder& WindowBuilder::position(PhysicalPosition position) {
  config_.position = position;
  return *this;
}

WindowBuilder& WindowBuilder::theme(Theme theme) {
  config_.theme = theme;
  return *this;
}

WindowBuilder& WindowBuilder::visible(bool visible) {
  config_.visible = visible;
  return *this;
}

WindowBuilder& WindowBuilder::resizable(bool resizable) {
  config_.resizable = resizable;
  return *this;
}

WindowBuilder& WindowBuilder::decorations(bool decorated) {
  config_.decorated = decorated;
  return *this;
}

WindowBuilder& WindowBuilder::initialization_script(std::string script, bool main_frame_only) {
  config_.initialization_scripts.push_back({std::move(script), main_frame_only});
  return *this;
}

}  // namespace korvane::shell
