#include "shell/bridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "bridge/scripts.h"
#include "context/app_context.h"
#include "logging/sink.h"
#include "platform/url.h"
#include "shell/backend.h"

namespace korvane::shell {
namespace {

constexpr std::string_view PLUGIN_PREFIX = "plugin:";
constexpr std::string_view CHANNEL_FETCH = "plugin:__WEBSHELL_CHANNEL__|fetch";

bool same_key(std::string_view sent, const std::string& expected) {
  if (sent.size() != expected.size())
    return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    difference |= static_cast<unsigned char>(sent[i] ^ expected[i]);
  }
  return difference == 0;
}

BridgeReply refusal(std::string text) {
  return BridgeReply{false, std::move(text)};
}

BridgeReply dispatch(App& app, const BridgeRequest& request, std::string_view module_name,
                     std::string_view command, const std::vector<context::CommandGrant>& grants) {
  auto& modules = app.core().modules;
  const auto module = modules.find(module_name);
  if (module == modules.end())
    return refusal(fmt::format("plugin {} not found", module_name));
  const auto handler = module->second.find(command);
  if (handler == module->second.end())
    return refusal(fmt::format("Command {} not found", command));
  auto window = app.get_window(request.window_label);
  if (!window)
    return refusal(fmt::format("window `{}` not found", request.window_label));
  const Invocation invocation{app,          *window, request.webview_label, std::string(command),
                              request.args, grants};
  try {
    auto result = handler->second(invocation);
    if (!result)
      return refusal(result.error().message);
    return BridgeReply{true, std::move(*result)};
  } catch (const nlohmann::json::exception& error) {
    return refusal(fmt::format("invalid args for command {}: {}", command, error.what()));
  }
}

}  // namespace

Result<BridgeRequest> parse_bridge_message(std::string_view message) {
  const auto json = nlohmann::json::parse(message, nullptr, false);
  if (json.is_discarded() || !json.is_object())
    return fail("page-bridge message is not an object");
  const auto key = json.find("key");
  const auto cmd = json.find("cmd");
  if (key == json.end() || !key->is_string() || cmd == json.end() || !cmd->is_string()) {
    return fail("page-bridge message lacks its key or command");
  }
  BridgeRequest request;
  request.key = key->get<std::string>();
  request.command = cmd->get<std::string>();
  if (const auto args = json.find("args"); args != json.end() && !args->is_null()) {
    request.args = *args;
  }
  return request;
}

std::string encode_bridge_reply(const BridgeReply& reply) {
  return nlohmann::json{{"ok", reply.ok}, {"value", reply.value}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string bridge_prelude(const BridgeKey& key, std::string_view post,
                           std::string_view window_label, std::string_view webview_label) {
  const auto text = [](std::string_view value) {
    return nlohmann::json(std::string(value))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  const std::pair<std::string_view, std::string> fills[] = {
      {"__WEBSHELL_POST__", std::string(post)},
      {"__WEBSHELL_KEY__", text(key.hex())},
      {"__WEBSHELL_WINDOW_LABEL__", text(window_label)},
      {"__WEBSHELL_WEBVIEW_LABEL__", text(webview_label)},
  };
  // One pass over the template, so that no filled-in text is read again.
  const std::string_view in = bridge::prelude_template;
  std::string script;
  for (std::size_t i = 0; i < in.size();) {
    const auto* fill = std::ranges::find_if(
        fills, [&](const auto& f) { return in.substr(i).starts_with(f.first); });
    if (fill == std::end(fills)) {
      script += in[i++];
    } else {
      script += fill->second;
      i += fill->first.size();
    }
  }
  return script;
}

bool is_local_address(std::string_view frame_url) {
  const auto url = platform::parse_url(frame_url);
  return url && is_local_address(*url);
}

bool is_local_address(const platform::Url& frame_url) {
  static const auto local = platform::parse_url(LOCAL_PAGE_ADDRESS);
  return local && frame_url.record().scheme == local->record().scheme &&
         frame_url.hostname() == local->hostname();
}

bool accepts_bridge_key(App& app, std::string_view key) {
  if (same_key(key, app.core().assembly.key.hex()))
    return true;
  logging::write_whole(2, "page-bridge call dropped: it carries a wrong key\n");
  return false;
}

std::optional<BridgeReply> handle_bridge_call(App& app, const BridgeRequest& request) {
  if (!accepts_bridge_key(app, request.key))
    return std::nullopt;
  auto& core = app.core();
  const std::string_view key = request.command;
  if (!key.starts_with(PLUGIN_PREFIX))
    return refusal(fmt::format("Command {} not found", key));

  std::optional<platform::Url> frame_url;
  if (auto parsed = platform::parse_url(request.frame_url))
    frame_url = std::move(*parsed);
  const context::CallSite call{.local = frame_url && is_local_address(*frame_url),
                               .address = request.frame_url,
                               .window_label = request.window_label,
                               .webview_label = request.webview_label,
                               .parsed_address = frame_url ? &*frame_url : nullptr};
  std::vector<context::CommandGrant> grants;
  bool denied = false;
  {
    const std::lock_guard lock(core.access_lock);
    const auto& authority = core.context->authority;
    denied = !context::matching_grants(authority.denied_commands, key, call).empty();
    if (!denied)
      grants = context::matching_grants(authority.allowed_commands, key, call);
  }
  if (denied || (grants.empty() && key != CHANNEL_FETCH)) {
    return refusal(fmt::format("Command {} not allowed by ACL", key));
  }
  const std::string_view rest = key.substr(PLUGIN_PREFIX.size());
  const std::size_t bar = rest.find('|');
  const std::string_view module = rest.substr(0, bar);
  const std::string_view command = bar == std::string_view::npos ? "" : rest.substr(bar + 1);
  return dispatch(app, request, module, command, grants);
}

}  // namespace korvane::shell
