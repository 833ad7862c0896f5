// The URL serialiser, the URL API's getters and setters, and origins.

#include "platform/url.h"

#include <array>
#include <string>

#include "record.h"

namespace korvane::platform {

namespace {

struct SchemePort {
  std::string_view scheme;
  std::optional<std::uint16_t> port;
};

constexpr std::array<SchemePort, 6> kSpecialSchemes{{
    {"ftp", 21},
    {"file", std::nullopt},
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
}};

std::string serialize_path(const UrlPath& path) {
  if (const auto* opaque = std::get_if<1>(&path)) {
    return *opaque;
  }
  std::string out;
  for (const std::string& segment : std::get<0>(path)) {
    out.push_back('/');
    out += segment;
  }
  return out;
}

// The query or the fragment of `url`, set anew from `value`: empty text
// removes the part; otherwise the text, less a leading `lead`, is parsed
// into it from `state`.
void replace_part(Url& url, std::optional<std::string>& part, std::string_view value, char lead,
                  UrlParserState state) {
  if (value.empty()) {
    part.reset();
    return;
  }
  if (value.front() == lead) {
    value.remove_prefix(1);
  }
  part = std::string{};
  (void)parse_with_state_override(url, value, state);
}

}  // namespace

bool is_special_scheme(std::string_view scheme) {
  for (const auto& entry : kSpecialSchemes) {
    if (entry.scheme == scheme) {
      return true;
    }
  }
  return false;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  for (const auto& entry : kSpecialSchemes) {
    if (entry.scheme == scheme) {
      return entry.port;
    }
  }
  return std::nullopt;
}

std::string Origin::serialize() const {
  if (opaque) {
    return "null";
  }
  std::string out = scheme + "://" + host.serialized;
  if (port) {
    out += ':';
    out += std::to_string(*port);
  }
  return out;
}

bool same_origin(const Origin& a, const Origin& b) {
  return !a.opaque && !b.opaque && a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

void set_username(UrlRecord& url, std::string_view value) {
  url.username = percent_encode(value, PercentEncodeSet::userinfo);
}

void set_password(UrlRecord& url, std::string_view value) {
  url.password = percent_encode(value, PercentEncodeSet::userinfo);
}

std::string Url::serialize(bool exclude_fragment) const {
  const UrlRecord& url = record_;
  const auto* segments = std::get_if<0>(&url.path);
  const bool credentials = includes_credentials();
  const std::string port = url.port ? std::to_string(*url.port) : std::string();
  // Keeps "/.//p" from reading back as a URL whose host is "p".
  const bool dot_before_path =
      !url.host && segments != nullptr && segments->size() > 1 && segments->front().empty();

  std::size_t size = url.scheme.size() + 1;
  if (url.host) {
    size += 2 + url.host->serialized.size() + (port.empty() ? 0 : 1 + port.size());
    if (credentials) {
      size += url.username.size() + 1 + url.password.size() + 1;
    }
  }
  size += dot_before_path ? 2 : 0;
  if (segments != nullptr) {
    for (const std::string& segment : *segments) {
      size += 1 + segment.size();
    }
  } else {
    size += std::get<1>(url.path).size();
  }
  size += url.query ? 1 + url.query->size() : 0;
  size += !exclude_fragment && url.fragment ? 1 + url.fragment->size() : 0;

  std::string out;
  out.reserve(size);
  out.append(url.scheme).push_back(':');
  if (url.host) {
    out.append("//");
    if (credentials) {
      out.append(url.username);
      if (!url.password.empty()) {
        out.append(":").append(url.password);
      }
      out.push_back('@');
    }
    out.append(url.host->serialized);
    if (!port.empty()) {
      out.append(":").append(port);
    }
  } else if (dot_before_path) {
    out.append("/.");
  }
  if (segments != nullptr) {
    for (const std::string& segment : *segments) {
      out.append("/").append(segment);
    }
  } else {
    out.append(std::get<1>(url.path));
  }
  if (url.query) {
    out.append("?").append(*url.query);
  }
  if (!exclude_fragment && url.fragment) {
    out.append("#").append(*url.fragment);
  }
  return out;
}

std::string Url::protocol() const {
  return record_.scheme + ":";
}

std::string Url::host() const {
  if (!record_.host) {
    return {};
  }
  if (!record_.port) {
    return record_.host->serialized;
  }
  std::string out = record_.host->serialized;
  out += ':';
  out += std::to_string(*record_.port);
  return out;
}

std::string Url::hostname() const {
  return record_.host ? record_.host->serialized : "";
}

std::string Url::port() const {
  return record_.port ? std::to_string(*record_.port) : "";
}

std::string Url::pathname() const {
  return serialize_path(record_.path);
}

std::string Url::search() const {
  return record_.query && !record_.query->empty() ? "?" + *record_.query : "";
}

std::string Url::hash() const {
  return record_.fragment && !record_.fragment->empty() ? "#" + *record_.fragment : "";
}

Origin Url::origin() const {
  if (record_.scheme == "blob") {
    // A blob URL made by a page carries the origin of the URL in its path.
    const auto inner = parse_url(pathname());
    if (inner && (inner->record_.scheme == "http" || inner->record_.scheme == "https")) {
      return inner->origin();
    }
    return Origin{};
  }
  if (is_special() && record_.scheme != "file") {
    return Origin{false, record_.scheme, record_.host.value_or(Host{}), record_.port};
  }
  return Origin{};
}

bool Url::includes_credentials() const {
  return detail::includes_credentials(record_);
}

bool Url::cannot_have_username_password_port() const {
  return !record_.host || record_.host->kind == HostKind::empty || record_.scheme == "file";
}

std::expected<void, Error> Url::set_href(std::string_view value) {
  auto parsed = parse_url(value);
  if (!parsed) {
    return std::unexpected(std::move(parsed.error()));
  }
  *this = std::move(*parsed);
  return {};
}

void Url::set_protocol(std::string_view value) {
  (void)parse_with_state_override(*this, std::string(value) + ":", UrlParserState::scheme_start);
}

void Url::set_username(std::string_view value) {
  if (!cannot_have_username_password_port()) {
    platform::set_username(record_, value);
  }
}

void Url::set_password(std::string_view value) {
  if (!cannot_have_username_password_port()) {
    platform::set_password(record_, value);
  }
}

void Url::set_host(std::string_view value) {
  if (!has_opaque_path()) {
    (void)parse_with_state_override(*this, value, UrlParserState::host);
  }
}

void Url::set_hostname(std::string_view value) {
  if (!has_opaque_path()) {
    (void)parse_with_state_override(*this, value, UrlParserState::hostname);
  }
}

void Url::set_port(std::string_view value) {
  if (cannot_have_username_password_port()) {
    return;
  }
  if (value.empty()) {
    record_.port.reset();
    return;
  }
  (void)parse_with_state_override(*this, value, UrlParserState::port);
}

void Url::set_pathname(std::string_view value) {
  if (has_opaque_path()) {
    return;
  }
  record_.path = std::vector<std::string>{};
  (void)parse_with_state_override(*this, value, UrlParserState::path_start);
}

void Url::set_search(std::string_view value) {
  replace_part(*this, record_.query, value, '?', UrlParserState::query);
}

void Url::set_hash(std::string_view value) {
  replace_part(*this, record_.fragment, value, '#', UrlParserState::fragment);
}

}  // namespace korvane::platform
