// The two URI schemes of the shell:
//   ipc      page-bridge calls, POSTed by the transport script; judged by the
//            request's Origin header and the labels of the calling web view
//   korvane  the embedded pages of the context, under korvane://localhost/
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "backend_state.h"
#include "logging/log.h"
#include "platform/url.h"
#include "shell/assets.h"
#include "shell/bridge.h"

namespace korvane::shell::gtk {

namespace {

constexpr const char* IPC_SCHEME = "ipc";
constexpr const char* ASSET_SCHEME = "korvane";
constexpr const char* KEY_HEADER = "Korvane-Bridge-Key";

using Headers = std::vector<std::pair<std::string, std::string>>;

void respond(WebKitURISchemeRequest* request, guint status, std::string body,
             const char* content_type, const Headers& headers) {
  const gsize length = body.size();
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(
      g_bytes_new_take(g_memdup2(body.data(), length), length)));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  if (content_type != nullptr)
    webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  SoupMessageHeaders* fields = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers) {
    soup_message_headers_append(fields, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), fields);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void refuse(WebKitURISchemeRequest* request, const std::string& why) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, why.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

std::string header(WebKitURISchemeRequest* request, const char* name) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* value = headers ? soup_message_headers_get_one(headers, name) : nullptr;
  return value ? value : "";
}

// The call's arguments, its JSON body. A body over the limit is read on
// only to count its bytes, and never kept.
[[nodiscard]] Result<nlohmann::json> read_args(WebKitURISchemeRequest* request) {
  std::string body;
  std::size_t size = 0;
  GObjectPtr<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
  if (stream) {
    char buffer[8192];
    for (;;) {
      const gssize got = g_input_stream_read(stream.get(), buffer, sizeof buffer, nullptr, nullptr);
      if (got <= 0)
        break;
      size += static_cast<std::size_t>(got);
      if (size <= MAX_BRIDGE_ARGS_BYTES)
        body.append(buffer, static_cast<std::size_t>(got));
    }
  }
  if (size > MAX_BRIDGE_ARGS_BYTES)
    return std::unexpected(args_too_large(size));
  return parse_bridge_args(body);
}

Headers cors_headers(const std::string& origin) {
  return {{"Access-Control-Allow-Origin", origin.empty() ? "null" : origin},
          {"Access-Control-Allow-Methods", "POST, OPTIONS"},
          {"Access-Control-Allow-Headers", std::string("Content-Type, ") + KEY_HEADER},
          {"Vary", "Origin"}};
}

void on_ipc_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& backend = *static_cast<detail::Backend*>(data);
  // A command may close the calling window, which drops WebKit's own
  // reference to the request before it is answered.
  GObjectPtr<WebKitURISchemeRequest> held(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)));
  const std::string origin = header(request, "Origin");
  const std::string method = webkit_uri_scheme_request_get_http_method(request);
  if (method == "OPTIONS") {
    respond(request, 204, "", nullptr, cors_headers(origin));
    return;
  }
  const auto impl = window_of(backend, webkit_uri_scheme_request_get_web_view(request));
  if (!impl || method != "POST") {
    refuse(request, "not a page-bridge call");
    return;
  }

  App app(*backend.core);
  BridgeRequest call;
  call.key = header(request, KEY_HEADER);
  const std::string path = webkit_uri_scheme_request_get_path(request);
  call.command = platform::percent_decode(path.starts_with('/') ? path.substr(1) : path);
  // An iframe's request carries the iframe's own origin.
  call.frame_url = origin;
  call.window_label = impl->config.label;
  call.webview_label = impl->config.label;

  // The body is read only for a call that has passed every other check; a
  // call with a wrong key gets no reply, and the transport drops this answer.
  const auto reply = handle_bridge_call(app, call, [request] { return read_args(request); });
  if (!reply) {
    respond(request, 403, "", nullptr, cors_headers(origin));
    return;
  }
  respond(request, 200, encode_bridge_reply(*reply), "application/json", cors_headers(origin));
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& backend = *static_cast<detail::Backend*>(data);
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.starts_with('/'))
    path.erase(0, 1);
  auto served = serve_asset(*backend.core->context, platform::percent_decode(path));
  if (!served) {
    refuse(request, served.error().text());
    return;
  }
  Headers headers;
  if (served->content_security_policy) {
    headers.emplace_back("Content-Security-Policy", *served->content_security_policy);
  }
  respond(request, 200, std::move(served->body), served->mime_type.c_str(), headers);
}

}  // namespace

void register_schemes(detail::Backend& backend) {
  WebKitWebContext* context = backend.web_context.get();
  webkit_web_context_register_uri_scheme(context, IPC_SCHEME, on_ipc_request, &backend, nullptr);
  webkit_web_context_register_uri_scheme(context, ASSET_SCHEME, on_asset_request, &backend,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  for (const char* scheme : {IPC_SCHEME, ASSET_SCHEME}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }
  // Only pages of the scheme itself may show the embedded pages, in a frame
  // or by navigating to them; the program's own loads are not limited.
  webkit_security_manager_register_uri_scheme_as_display_isolated(security, ASSET_SCHEME);
}

}  // namespace korvane::shell::gtk
