// The page bridge. A page calls `__WEBSHELL__.core.invoke(cmd, args)`; the
// core page script hands `cmd` and `args` to `window.__WEBSHELL_IPC__`, a
// function the backend defines before any other script (see
// `bridge_prelude`), which adds the process's key and posts the message
// {"key": …, "cmd": …, "args": …} to the backend. The backend parses it,
// adds what it knows of the caller (the calling frame's address, the labels
// of its window and web view) and calls `handle_bridge_call`. The reply goes
// back as {"ok": true, "value": …} or {"ok": false, "value": "error text"};
// no reply at all for a call with a wrong key.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/url.h"
#include "shell/app.h"
#include "shell/builder.h"
#include "shell/error.h"

namespace korvane::shell {

struct BridgeRequest {
  std::string key;      // as the page sent it
  std::string command;  // "plugin:window|is_fullscreen"
  nlohmann::json args = nlohmann::json::object();
  std::string frame_url;  // the calling frame's address (or the request's Origin)
  std::string window_label;
  std::string webview_label;
};

struct BridgeReply {
  bool ok = false;
  nlohmann::json value;  // the answer, or the error text
  friend bool operator==(const BridgeReply&, const BridgeReply&) = default;
};

// The most bytes of arguments (or of a whole posted message) a call may
// carry, and how many levels deep its arguments may nest. The largest real
// call takes a few hundred bytes and two levels.
inline constexpr std::size_t MAX_BRIDGE_ARGS_BYTES = 1024 * 1024;
inline constexpr int MAX_BRIDGE_ARGS_DEPTH = 32;

// The refusal of a call whose arguments take `size` bytes, over the limit.
[[nodiscard]] Error args_too_large(std::size_t size);

// A call's arguments from their JSON text; an empty text gives an empty
// object. Refuses a text over MAX_BRIDGE_ARGS_BYTES, a value nested more
// than MAX_BRIDGE_ARGS_DEPTH levels deep, and a text that is not JSON.
[[nodiscard]] Result<nlohmann::json> parse_bridge_args(std::string_view text);

// Reads a posted message; the caller fills in frame_url and the labels. The
// message and its arguments are bounded as parse_bridge_args bounds them.
[[nodiscard]] Result<BridgeRequest> parse_bridge_message(std::string_view message);
std::string encode_bridge_reply(const BridgeReply& reply);

// The script that every page gets first: defines `window.__WEBSHELL_IPC__`
// (not writable) over `post`, a JavaScript expression for a function that
// takes the message text and returns a promise of the reply text. The
// function has the properties `windowLabel` and `webviewLabel`.
std::string bridge_prelude(const BridgeKey& key, std::string_view post,
                           std::string_view window_label, std::string_view webview_label);

// Whether `key` is the process's page-bridge key (compared in constant time).
// A mismatch writes one line on standard error, naming neither key; the call
// must then get no reply at all. A backend that reads more of a call than
// the key (its arguments, say) checks the key with this first.
bool accepts_bridge_key(App& app, std::string_view key);

// Runs one call through the whole handling: key check (`accepts_bridge_key`;
// a mismatch gives no reply), origin classification, access check, module
// dispatch. Refusals and failures are replies, never logged.
std::optional<BridgeReply> handle_bridge_call(App& app, const BridgeRequest& request);

// Reads the arguments of a call; its error is the call's refusal.
using ArgsReader = std::function<Result<nlohmann::json>()>;

// The same handling for a backend that has not read the arguments yet:
// `request.args` is not looked at, and `read_args` runs only once the key,
// the caller, the access check, the module, the command and the window have
// all let the call through. A refused call is never read.
std::optional<BridgeReply> handle_bridge_call(App& app, const BridgeRequest& request,
                                              const ArgsReader& read_args);

// Whether the calling frame is one of the shell's own pages: the scheme and
// host of LOCAL_PAGE_ADDRESS. Every other caller is remote.
bool is_local_address(std::string_view frame_url);
bool is_local_address(const platform::Url& frame_url);

}  // namespace korvane::shell
