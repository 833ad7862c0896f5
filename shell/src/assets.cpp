/*
 * Serves embedded assets for a request path. The path is first turned into a table key, then
 * looked up with fallbacks that end at the root index page, and its MIME type is chosen from the
 * extension of the key that matched. For HTML pages, each style and script nonce placeholder is
 * replaced by a fresh random number. The configured content security policy is then either passed
 * through as stored, or parsed into directives that gain those nonces and the stored hashes for
 * that page, and written back out.
 */
#include "shell/assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "context/app_context.h"
#include "logging/log.h"
#include "random.h"

namespace korvane::shell {
namespace {

constexpr std::string_view TARGET = "korvane::shell::assets";

struct MimeType {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array MIME_TYPES{
    MimeType{".html", "text/html"},        MimeType{".js", "text/javascript"},
    MimeType{".mjs", "text/javascript"},   MimeType{".css", "text/css"},
    MimeType{".json", "application/json"}, MimeType{".svg", "image/svg+xml"},
    MimeType{".png", "image/png"},         MimeType{".ico", "image/vnd.microsoft.icon"},
    MimeType{".jpg", "image/jpeg"},        MimeType{".webp", "image/webp"},
    MimeType{".woff2", "font/woff2"},      MimeType{".txt", "text/plain"},
};

// A case-sensitive suffix match on the key that was found, so "/logo.png" gives image/png, while
// "/logo.PNG" and unlisted extensions fall back to application/octet-stream.
std::string_view mime_type_of(std::string_view key) {
  for (const auto& mime : MIME_TYPES) {
    if (key.ends_with(mime.extension))
      return mime.type;
  }
  return "application/octet-stream";
}

// Draws eight random bytes straight into a 64-bit integer; a failing random source becomes an
// error, not a zero nonce.
[[nodiscard]] Result<std::uint64_t> random_nonce() {
  std::uint64_t value = 0;
  if (!detail::fill_random(std::as_writable_bytes(std::span(&value, 1)))) {
    return fail("could not obtain random bytes for a nonce");
  }
  return value;
}

// Replaces every occurrence of `placeholder` by a fresh nonce; returns the
// nonces in order.
[[nodiscard]] Result<std::vector<std::uint64_t>> replace_placeholders(
    std::string& body, std::string_view placeholder) {
  std::vector<std::uint64_t> nonces;
  std::size_t at = 0;
  // The search resumes after the inserted digits, so the decimal nonce text is never scanned
  // again. If the random source fails partway, body already holds the replacements made so far
  // when the error is returned.
  while ((at = body.find(placeholder, at)) != std::string::npos) {
    auto nonce = random_nonce();
    if (!nonce)
      return std::unexpected(nonce.error());
    const std::string text = std::to_string(*nonce);
    body.replace(at, placeholder.size(), text);
    at += text.size();
    nonces.push_back(*nonce);
  }
  return nonces;
}

struct Directive {
  std::string name;
  std::string sources;  // as written, after the name
};

// Splits on ';' and trims only spaces; the first word is the name and the rest stays as written.
// For example, "default-src 'self'; img-src *" gives default-src with 'self' and img-src with *,
// and empty segments such as one after a trailing ';' are dropped. The loop runs while start <=
// size so that the segment after the last ';' is read.
std::vector<Directive> parse_policy(std::string_view policy) {
  std::vector<Directive> directives;
  std::size_t start = 0;
  while (start <= policy.size()) {
    const std::size_t end = std::min(policy.find(';', start), policy.size());
    std::string_view part = policy.substr(start, end - start);
    while (!part.empty() && part.front() == ' ')
      part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ')
      part.remove_suffix(1);
    if (!part.empty()) {
      const std::size_t space = part.find(' ');
      directives.push_back(
          {std::string(part.substr(0, space)),
           space == std::string_view::npos ? "" : std::string(part.substr(space + 1))});
    }
    start = end + 1;
  }
  return directives;
}

// Appends to the first directive of that exact name, or adds a new one at the end when none
// exists; a policy without script-src gains "script-src 'nonce-123'".
void add_source(std::vector<Directive>& directives, std::string_view name,
                std::string_view source) {
  for (auto& directive : directives) {
    if (directive.name == name) {
      if (!directive.sources.empty())
        directive.sources += ' ';
      directive.sources += source;
      return;
    }
  }
  directives.push_back({std::string(name), std::string(source)});
}

std::string serialize_policy(const std::vector<Directive>& directives) {
  std::string out;
  for (const auto& directive : directives) {
    if (!out.empty())
      out += "; ";
    out += directive.name;
    if (!directive.sources.empty())
      out += ' ' + directive.sources;
  }
  return out;
}

// Maps a request path to a table key: one trailing slash is dropped, an empty path becomes the
// index page, and a leading slash is ensured. So "/" gives "/index.html" and "docs/" gives
// "/docs".
std::string lookup_key(std::string_view request_path) {
  std::string path(request_path);
  if (path.ends_with('/'))
    path.pop_back();
  if (path.empty())
    path = "index.html";
  if (!path.starts_with('/'))
    path.insert(path.begin(), '/');
  return path;
}

struct Found {
  std::string key;
  std::string body;
};

// Tries key, then key.html, then key/index.html, and finally /index.html, so any path with no
// match of its own is answered with the root index page. The key returned is the one that matched,
// and it decides the MIME type and whether the nonce step runs.
std::optional<Found> find_asset(const context::EmbeddedAssetTable& assets, const std::string& key) {
  if (auto body = assets.lookup(key))
    return Found{key, std::move(*body)};
  KV_LOG_DEBUG(TARGET, "Asset `{}` not found; fallback to {}.html", key, key);
  if (auto body = assets.lookup(key + ".html"))
    return Found{key + ".html", std::move(*body)};
  KV_LOG_DEBUG(TARGET, "Asset `{}` not found; fallback to {}/index.html", key, key);
  if (auto body = assets.lookup(key + "/index.html")) {
    return Found{key + "/index.html", std::move(*body)};
  }
  KV_LOG_DEBUG(TARGET, "Asset `{}` not found; fallback to index.html", key);
  if (auto body = assets.lookup("/index.html"))
    return Found{"/index.html", std::move(*body)};
  return std::nullopt;
}

}  // namespace

Result<ServedAsset> serve_asset(const context::AppContext& context, std::string_view request_path) {
  if (!context.assets)
    return fail("the application has no embedded assets");
  auto found = find_asset(*context.assets, lookup_key(request_path));
  if (!found)
    return fail(fmt::format("asset `{}` not found", request_path));

  ServedAsset served{found->key, std::move(found->body), std::string(mime_type_of(found->key)),
                     std::nullopt};
  // Only HTML bodies carry nonce placeholders; other assets go out unchanged and without a policy.
  if (!served.key.ends_with(".html"))
    return served;

  // Placeholders are replaced even when no policy is configured, so pages never receive the raw
  // placeholder text.
  auto style_nonces = replace_placeholders(served.body, STYLE_NONCE_PLACEHOLDER);
  if (!style_nonces)
    return std::unexpected(style_nonces.error());
  auto script_nonces = replace_placeholders(served.body, SCRIPT_NONCE_PLACEHOLDER);
  if (!script_nonces)
    return std::unexpected(script_nonces.error());

  const auto& security = context.config.app_settings.security;
  if (!security.csp)
    return served;
  // The stored policy is sent untouched, without the fresh nonces or the hashes.
  if (security.keep_policy_as_stored) {
    served.content_security_policy = *security.csp;
    return served;
  }
  auto directives = parse_policy(*security.csp);
  for (auto nonce : *style_nonces)
    add_source(directives, "style-src", fmt::format("'nonce-{}'", nonce));
  for (auto nonce : *script_nonces) {
    add_source(directives, "script-src", fmt::format("'nonce-{}'", nonce));
  }
  // Any hash kind other than Script goes to style-src.
  for (const auto& hash : context.assets->policy_hashes(served.key)) {
    add_source(directives,
               hash.kind == context::PolicyHash::Kind::Script ? "script-src" : "style-src",
               hash.source);
  }
  served.content_security_policy = serialize_policy(directives);
  return served;
}

}  // namespace korvane::shell
