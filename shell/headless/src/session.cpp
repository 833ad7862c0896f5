#include <utility>

#include "context/app_context.h"
#include "shell/backend.h"
#include "shell/headless.h"
#include "state.h"

namespace korvane::shell::headless {
namespace {

using detail::WindowImpl;

WindowImpl& impl(const Window& window) {
  return *window.impl();
}

// The App of a window that is still open, for events the test sends.
std::optional<App> app_of(const Window& window) {
  if (!impl(window).core)
    return std::nullopt;
  return App(*impl(window).core);
}

}  // namespace

struct Session::State {
  std::unique_ptr<detail::Core> core;
  App app;

  explicit State(std::unique_ptr<detail::Core> started) : core(std::move(started)), app(*core) {}
};

Session::Session(std::unique_ptr<State> state) : state_(std::move(state)) {}

Session::~Session() {
  state_->app.exit();
  end_loop_if_due(state_->app);
  for (auto& window : state_->core->windows)
    window->core = nullptr;
}

App& Session::app() {
  return state_->app;
}

bool Session::running() const {
  return !state_->core->loop_ended;
}

void Session::step() {
  end_loop_if_due(state_->app);
}

Result<std::unique_ptr<Session>> start(Builder&& builder, context::AppContext&& context) {
  auto core = detail::start_app(std::move(builder.assembly()), std::move(context));
  if (!core)
    return std::unexpected(core.error());
  auto session = std::make_unique<Session>(std::make_unique<Session::State>(std::move(*core)));
  if (auto ok = detail::enter_loop(session->app()); !ok)
    return std::unexpected(ok.error());
  end_loop_if_due(session->app());
  return session;
}

void request_close(const Window& window) {
  auto app = app_of(window);
  if (!app)
    return;
  (void)detail::close_window(*app, window);
  end_loop_if_due(*app);
}

void user_move(const Window& window, PhysicalPosition outer) {
  auto app = app_of(window);
  if (!app || impl(window).position == outer)
    return;
  impl(window).position = outer;
  detail::notify_window_event(*app, window, window_event::Moved{outer});
  end_loop_if_due(*app);
}

void user_resize(const Window& window, PhysicalSize inner) {
  auto app = app_of(window);
  if (!app || impl(window).size == inner)
    return;
  impl(window).size = inner;
  detail::notify_window_event(*app, window, window_event::Resized{inner});
  end_loop_if_due(*app);
}

bool activate_menu_item(App& app, std::string_view id) {
  const bool reported = detail::activate_menu_item(app, id);
  end_loop_if_due(app);
  return reported;
}

std::vector<std::string> evaluated_scripts(const Window& window) {
  return impl(window).evaluated;
}

std::vector<InitializationScript> document_start_scripts(const Window& window) {
  return impl(window).document_start_scripts;
}

double zoom(const Window& window) {
  return impl(window).zoom;
}

std::optional<PhysicalSize> min_size(const Window& window) {
  return impl(window).min_size;
}

std::vector<std::string> call_log(const Window& window) {
  return impl(window).calls;
}

void clear_call_log(const Window& window) {
  impl(window).calls.clear();
}

nlohmann::json describe(const Window& window) {
  const auto& w = impl(window);
  return {{"label", w.config.label},
          {"title", w.title},
          {"url", w.url.href()},
          {"width", w.size.width},
          {"height", w.size.height},
          {"x", w.position.x},
          {"y", w.position.y},
          {"scale_factor", w.scale_factor},
          {"maximized", w.maximized},
          {"minimized", w.minimized},
          {"visible", w.visible},
          {"decorated", w.decorated},
          {"resizable", w.resizable},
          {"fullscreen", w.fullscreen},
          {"always_on_top", w.always_on_top},
          {"focused", w.focused},
          {"zoom", w.zoom},
          {"evaluated", w.evaluated}};
}

std::optional<BridgeReply> invoke(App& app, std::string_view frame_url,
                                  std::string_view window_label, std::string_view webview_label,
                                  std::string_view command, nlohmann::json args,
                                  std::optional<std::string> key) {
  BridgeRequest request{.key = key ? std::move(*key) : app.core().assembly.key.hex(),
                        .command = std::string(command),
                        .args = std::move(args),
                        .frame_url = std::string(frame_url),
                        .window_label = std::string(window_label),
                        .webview_label = std::string(webview_label)};
  auto reply = handle_bridge_call(app, request);
  end_loop_if_due(app);
  return reply;
}

const BridgeKey& bridge_key(App& app) {
  return app.core().assembly.key;
}

}  // namespace korvane::shell::headless
