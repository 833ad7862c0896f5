#include "platform/url.h"

namespace korvane::platform {

namespace {
UrlError not_built() {
  return UrlError{"URL parsing is not available yet"};
}
}  // namespace

bool in_percent_encode_set(char32_t, PercentEncodeSet) {
  return false;
}
std::string percent_encode(std::string_view utf8, PercentEncodeSet, bool) {
  return std::string(utf8);
}
std::string percent_decode(std::string_view input) {
  return std::string(input);
}
bool is_special_scheme(std::string_view) {
  return false;
}
std::optional<std::uint16_t> default_port(std::string_view) {
  return std::nullopt;
}
std::expected<Host, UrlError> parse_host(std::string_view, bool) {
  return std::unexpected(not_built());
}
std::expected<std::string, UrlError> domain_to_ascii(std::string_view, bool) {
  return std::unexpected(not_built());
}
std::string Origin::serialize() const {
  return "null";
}
bool same_origin(const Origin&, const Origin&) {
  return false;
}

std::string Url::serialize(bool) const {
  return {};
}
std::string Url::protocol() const {
  return {};
}
std::string Url::host() const {
  return {};
}
std::string Url::hostname() const {
  return {};
}
std::string Url::port() const {
  return {};
}
std::string Url::pathname() const {
  return {};
}
std::string Url::search() const {
  return {};
}
std::string Url::hash() const {
  return {};
}
Origin Url::origin() const {
  return {};
}
bool Url::includes_credentials() const {
  return false;
}
bool Url::cannot_have_username_password_port() const {
  return false;
}
std::expected<void, UrlError> Url::set_href(std::string_view) {
  return std::unexpected(not_built());
}
void Url::set_protocol(std::string_view) {}
void Url::set_username(std::string_view) {}
void Url::set_password(std::string_view) {}
void Url::set_host(std::string_view) {}
void Url::set_hostname(std::string_view) {}
void Url::set_port(std::string_view) {}
void Url::set_pathname(std::string_view) {}
void Url::set_search(std::string_view) {}
void Url::set_hash(std::string_view) {}

std::expected<Url, UrlError> parse_url(std::string_view) {
  return std::unexpected(not_built());
}
std::expected<Url, UrlError> parse_url(std::string_view, const Url&) {
  return std::unexpected(not_built());
}
std::expected<Url, UrlError> parse_url(std::string_view, std::string_view) {
  return std::unexpected(not_built());
}
std::expected<void, UrlError> parse_with_state_override(Url&, std::string_view, UrlParserState) {
  return std::unexpected(not_built());
}
void set_username(UrlRecord&, std::string_view) {}
void set_password(UrlRecord&, std::string_view) {}

}  // namespace korvane::platform
