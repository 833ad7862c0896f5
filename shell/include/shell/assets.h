// Serving the embedded pages under LOCAL_PAGE_ADDRESS. A request path becomes
// a lookup key ("/" + path without a trailing "/", "index.html" when empty);
// when the context's assets lack it, "{key}.html", then "{key}/index.html",
// then "/index.html" are tried, each fallback noted in the debug log. An HTML
// page gets the context's security policy as its Content-Security-Policy,
// with a fresh nonce for each style-nonce and script-nonce placeholder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/error.h"

namespace korvane::context {
struct AppContext;
}

namespace korvane::shell {

inline constexpr std::string_view STYLE_NONCE_PLACEHOLDER = "__WEBSHELL_STYLE_NONCE__";
inline constexpr std::string_view SCRIPT_NONCE_PLACEHOLDER = "__WEBSHELL_SCRIPT_NONCE__";

struct ServedAsset {
  std::string key;  // the asset that was found, "/index.html"
  std::string body;
  std::string mime_type;
  std::optional<std::string> content_security_policy;  // HTML pages only
};

// Fails when not even the fallback page exists.
[[nodiscard]] Result<ServedAsset> serve_asset(const context::AppContext& context,
                                              std::string_view request_path);

}  // namespace korvane::shell
