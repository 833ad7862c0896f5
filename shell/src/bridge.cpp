/*
 * Checks and runs the calls that pages send over the page bridge. A message is parsed under size
 * and nesting limits, and its key is compared with the key drawn at start-up. Then admit applies
 * the deny and allow command grants under the access lock and finds the module, command and
 * window. Finally dispatch hands the arguments to the command handler and turns its error into a
 * refusal. A call with a wrong key gets no reply at all. The file also fills in the prelude script
 * that gives pages the key, the labels and the post function.
 */
#include "shell/bridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "bridge/scripts.h"
#include "context/app_context.h"
#include "logging/sink.h"
#include "platform/url.h"
#include "shell/backend.h"
#include "shell/json.h"

namespace korvane::shell {
namespace {

constexpr std::string_view PLUGIN_PREFIX = "plugin:";
// The one command a page may call with no allow grant; a matching deny grant still refuses it.
constexpr std::string_view CHANNEL_FETCH = "plugin:__WEBSHELL_CHANNEL__|fetch";

// After the length check, every byte pair is compared and the differences ORed together, so the
// loop never stops at the first mismatch.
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

// A call let through to its command, waiting for its arguments.
struct Admitted {
  const CommandHandler* handler;
  Window window;
  // This views request.command, so the request must outlive this value; dispatch copies it into
  // the invocation.
  std::string_view command;
  std::vector<context::CommandGrant> grants;
};

// Every check of a call with the right key that needs none of its
// arguments: the caller's access, then the module, the command and the
// window. The error is the refusal's text.
[[nodiscard]] Result<Admitted> admit(App& app, const BridgeRequest& request) {
  auto& core = app.core();
  const std::string_view key = request.command;
  if (!key.starts_with(PLUGIN_PREFIX))
    return fail(fmt::format("Command {} not found", key));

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
    // Both grant lists are read under the access lock, and the allow list is consulted only when
    // no deny grant matches.
    const std::lock_guard lock(core.access_lock);
    const auto& authority = core.context->authority;
    denied = !context::matching_grants(authority.denied_commands, key, call).empty();
    if (!denied)
      grants = context::matching_grants(authority.allowed_commands, key, call);
  }
  if (denied || (grants.empty() && key != CHANNEL_FETCH)) {
    return fail(fmt::format("Command {} not allowed by ACL", key));
  }
  // "plugin:clipboard-manager|write_text" splits into module "clipboard-manager" and command
  // "write_text"; a key without '|' leaves the command empty.
  const std::string_view rest = key.substr(PLUGIN_PREFIX.size());
  const std::size_t bar = rest.find('|');
  const std::string_view module_name = rest.substr(0, bar);
  const std::string_view command = bar == std::string_view::npos ? "" : rest.substr(bar + 1);

  const auto module = core.modules.find(module_name);
  if (module == core.modules.end())
    return fail(fmt::format("plugin {} not found", module_name));
  const auto handler = module->second.find(command);
  if (handler == module->second.end())
    return fail(fmt::format("Command {} not found", command));
  // The window lookup comes last, so a call naming an unknown module or command is refused for
  // that reason even when it comes from an unknown window.
  auto window = app.get_window(request.window_label);
  if (!window)
    return fail(fmt::format("window `{}` not found", request.window_label));
  return Admitted{&handler->second, std::move(*window), command, std::move(grants)};
}

BridgeReply dispatch(App& app, const BridgeRequest& request, const Admitted& admitted,
                     const nlohmann::json& args) {
  const Invocation invocation{
      app,  admitted.window, request.webview_label, std::string(admitted.command),
      args, admitted.grants};
  // Any error from the handler becomes a refusal carrying its message; a success value becomes the
  // reply value.
  auto result = (*admitted.handler)(invocation);
  if (!result)
    return refusal(result.error().message);
  return BridgeReply{true, std::move(*result)};
}

// Parses JSON text whose containers nest at most `max_levels` deep; deeper
// ones are not built. Nothing when the text is not JSON.
[[nodiscard]] Result<std::optional<nlohmann::json>> parse_nested(std::string_view text,
                                                                 int max_levels) {
  // The size limit is checked before any parsing work.
  if (text.size() > MAX_BRIDGE_ARGS_BYTES)
    return std::unexpected(args_too_large(text.size()));
  bool too_deep = false;
  const nlohmann::json::parser_callback_t bound =
      [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        // A container opening at depth max_levels or more is flagged and dropped instead of built.
        if (opens && depth >= max_levels) {
          too_deep = true;
          return false;
        }
        return true;
      };
  auto json = nlohmann::json::parse(text, bound, false);
  // The depth error is checked before the discarded check, since a dropped container can also
  // leave the result discarded. Its text always names MAX_BRIDGE_ARGS_DEPTH, so a message parsed
  // with one extra level reports the same limit as bare arguments.
  if (too_deep) {
    return fail(
        fmt::format("page-bridge arguments nested deeper than {} levels", MAX_BRIDGE_ARGS_DEPTH));
  }
  if (json.is_discarded())
    return std::nullopt;
  return json;
}

}  // namespace

Error args_too_large(std::size_t size) {
  return Error(
      fmt::format("request body too large: {} bytes (limit {})", size, MAX_BRIDGE_ARGS_BYTES));
}

Result<nlohmann::json> parse_bridge_args(std::string_view text) {
  // An empty body stands for no arguments and gives an empty object.
  if (text.empty())
    return nlohmann::json::object();
  auto json = parse_nested(text, MAX_BRIDGE_ARGS_DEPTH);
  if (!json)
    return std::unexpected(json.error());
  if (!*json)
    return fail("invalid page-bridge arguments");
  return std::move(**json);
}

Result<BridgeRequest> parse_bridge_message(std::string_view message) {
  // The arguments sit one level inside the message.
  auto parsed = parse_nested(message, MAX_BRIDGE_ARGS_DEPTH + 1);
  if (!parsed)
    return std::unexpected(parsed.error());
  if (!*parsed || !(*parsed)->is_object())
    return fail("page-bridge message is not an object");
  auto& json = **parsed;
  const auto key = json.find("key");
  const auto cmd = json.find("cmd");
  if (key == json.end() || !key->is_string() || cmd == json.end() || !cmd->is_string()) {
    return fail("page-bridge message lacks its key or command");
  }
  BridgeRequest request;
  // The strings are moved out of the parsed document, which is dropped on return.
  request.key = std::move(key->get_ref<std::string&>());
  request.command = std::move(cmd->get_ref<std::string&>());
  // A missing or null args member leaves request.args as it was default-constructed.
  if (const auto args = json.find("args"); args != json.end() && !args->is_null()) {
    request.args = std::move(*args);
  }
  return request;
}

std::string encode_bridge_reply(const BridgeReply& reply) {
  return json_text({{"ok", reply.ok}, {"value", reply.value}});
}

// The post text is inserted raw, as script code, while the key and both labels are inserted as
// JSON string literals; the key becomes its quoted hex text.
std::string bridge_prelude(const BridgeKey& key, std::string_view post,
                           std::string_view window_label, std::string_view webview_label) {
  const auto text = [](std::string_view value) { return json_text(std::string(value)); };
  const std::pair<std::string_view, std::string> fills[] = {
      {"__WEBSHELL_POST__", std::string(post)},
      {"__WEBSHELL_KEY__", text(key.hex())},
      {"__WEBSHELL_WINDOW_LABEL__", text(window_label)},
      {"__WEBSHELL_WEBVIEW_LABEL__", text(webview_label)},
  };
  // One pass over the template, so that no filled-in text is read again.
  const std::string_view in = bridge::prelude_template;
  std::string script;
  // At each position the first placeholder that begins there is replaced; otherwise one character
  // is copied.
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

// Only the scheme and hostname are compared, so a different port or path on the local host still
// counts as local. The local address is parsed once, and if it does not parse, no address is
// local.
bool is_local_address(const platform::Url& frame_url) {
  static const auto local = platform::parse_url(LOCAL_PAGE_ADDRESS);
  return local && frame_url.record().scheme == local->record().scheme &&
         frame_url.hostname() == local->hostname();
}

// A wrong key writes one line to descriptor 2 and returns false.
bool accepts_bridge_key(App& app, std::string_view key) {
  if (same_key(key, app.core().assembly.key.hex()))
    return true;
  logging::write_whole(2, "page-bridge call dropped: it carries a wrong key\n");
  return false;
}

// Nothing is returned for a wrong key, so the caller sends no reply; any other failure becomes a
// refusal.
std::optional<BridgeReply> handle_bridge_call(App& app, const BridgeRequest& request) {
  if (!accepts_bridge_key(app, request.key))
    return std::nullopt;
  const auto admitted = admit(app, request);
  if (!admitted)
    return refusal(admitted.error().message);
  return dispatch(app, request, *admitted, request.args);
}

// Arguments are read only after admission, so a refused call never has its arguments read or
// parsed.
std::optional<BridgeReply> handle_bridge_call(App& app, const BridgeRequest& request,
                                              const ArgsReader& read_args) {
  if (!accepts_bridge_key(app, request.key))
    return std::nullopt;
  const auto admitted = admit(app, request);
  if (!admitted)
    return refusal(admitted.error().message);
  const auto args = read_args();
  if (!args)
    return refusal(args.error().message);
  return dispatch(app, request, *admitted, *args);
}

}  // namespace korvane::shell
