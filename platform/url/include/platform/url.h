#pragma once
// URLs as the WHATWG URL Standard defines them: the basic URL parser (with or
// without a base URL), the URL serialiser, the URL API's getters and setters,
// origins, the host parser (domains go through ICU's UTS #46 ToASCII, IPv4 in
// all its number forms, IPv6, opaque hosts) and the percent-encode sets.
//
// Input is UTF-8. A byte sequence that is not valid UTF-8 is decoded the way
// the WHATWG UTF-8 decoder does it: each maximal invalid subsequence becomes
// U+FFFD, which the parser then percent-encodes like any other code point.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/error.h"

namespace korvane::platform {

// A failure (`Error`) says why a text is not a URL, a host or a domain.

enum class HostKind { domain, ipv4, ipv6, opaque, empty };

// A parsed host together with its serialisation (the host serialiser's
// output: an IPv4 address in dotted decimal, an IPv6 address compressed and
// inside brackets, a domain in ASCII, an opaque host percent-encoded).
struct Host {
  HostKind kind = HostKind::empty;
  std::string serialized;

  friend bool operator==(const Host&, const Host&) = default;
};

// The percent-encode sets of the URL Standard, each a superset of the one
// before it except `special_query` (the query set plus ') and
// `form_urlencoded` (the component set plus !'()~).
enum class PercentEncodeSet {
  c0_control,
  fragment,
  query,
  special_query,
  path,
  userinfo,
  component,
  form_urlencoded,
};

bool in_percent_encode_set(char32_t code_point, PercentEncodeSet set);

// UTF-8 percent-encodes every code point of `utf8` that is in `set`
// (invalid UTF-8 is first decoded to U+FFFD). With `space_as_plus`, a space
// becomes "+" (the application/x-www-form-urlencoded serialiser's rule).
std::string percent_encode(std::string_view utf8, PercentEncodeSet set, bool space_as_plus = false);

// Percent-decodes bytes: "%" and two hex digits become that byte; anything
// else is kept as it is.
std::string percent_decode(std::string_view input);

// "ftp", "file", "http", "https", "ws" and "wss".
bool is_special_scheme(std::string_view scheme);
// 21 for ftp, 80 for http and ws, 443 for https and wss; none otherwise.
std::optional<std::uint16_t> default_port(std::string_view scheme);

// The host parser. `is_opaque` is true for URLs whose scheme is not special.
[[nodiscard]] std::expected<Host, Error> parse_host(std::string_view input, bool is_opaque = false);

// Domain to ASCII through UTS #46 (transitional processing off, CheckBidi and
// CheckJoiners on, CheckHyphens and VerifyDnsLength off, no STD3 rules), then
// the Standard's checks for an empty result and forbidden domain code points.
// `be_strict` turns CheckHyphens, VerifyDnsLength and the STD3 rules on instead
// (the test for a valid domain).
[[nodiscard]] std::expected<std::string, Error> domain_to_ascii(std::string_view domain,
                                                                bool be_strict = false);

// The origin of a URL. An opaque origin has no parts and is the same origin
// as nothing, itself included (this type keeps no identity for it).
struct Origin {
  bool opaque = true;
  std::string scheme;
  Host host;
  std::optional<std::uint16_t> port;

  // "null" for an opaque origin, otherwise scheme "://" host [":" port].
  std::string serialize() const;
};

bool same_origin(const Origin& a, const Origin& b);

// A URL's path: a list of segments, or an opaque path (a single string, for
// URLs such as "mailto:someone@example.com").
using UrlPath = std::variant<std::vector<std::string>, std::string>;

// The URL record. A default-constructed record is the Standard's "new URL":
// every text empty, host, port, query and fragment null, an empty path list.
struct UrlRecord {
  std::string scheme{};
  std::string username{};
  std::string password{};
  std::optional<Host> host{};
  std::optional<std::uint16_t> port{};
  UrlPath path{};
  std::optional<std::string> query{};
  std::optional<std::string> fragment{};

  friend bool operator==(const UrlRecord&, const UrlRecord&) = default;
};

// The states of the basic URL parser, each of which can be given as a state
// override: the URL API's setters start in `scheme_start`, `host`, `hostname`,
// `port`, `path_start`, `query` or `fragment`; URL Pattern canonicalisation
// also in `opaque_path`.
enum class UrlParserState {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  hostname,
  port,
  file,
  file_host,
  file_slash,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

// A URL with the URL API's getters and setters. The setters behave like the
// API's: they never fail, and an input that does not fit is dropped or applied
// as far as it fits (the host setter given "h:99999" sets the host and keeps
// the port), as the Standard's algorithms do.
class Url {
 public:
  Url() = default;
  explicit Url(const UrlRecord& record) : record_(record) {}
  explicit Url(UrlRecord&& record) : record_(std::move(record)) {}

  const UrlRecord& record() const { return record_; }

  // The URL serialiser.
  std::string serialize(bool exclude_fragment = false) const;

  std::string href() const { return serialize(); }
  std::string protocol() const;  // scheme followed by ":"
  const std::string& username() const { return record_.username; }
  const std::string& password() const { return record_.password; }
  std::string host() const;      // hostname plus ":" port when there is a port
  std::string hostname() const;  // serialised host, or ""
  std::string port() const;      // the port in decimal, or ""
  std::string pathname() const;  // the serialised path
  std::string search() const;    // "?" query, or "" when the query is null or empty
  std::string hash() const;      // "#" fragment, or "" when it is null or empty
  Origin origin() const;

  bool is_special() const { return is_special_scheme(record_.scheme); }
  bool has_opaque_path() const { return record_.path.index() == 1; }
  bool includes_credentials() const;
  bool cannot_have_username_password_port() const;

  // The URL API's setters.
  [[nodiscard]] std::expected<void, Error> set_href(std::string_view value);
  void set_protocol(std::string_view value);
  void set_username(std::string_view value);
  void set_password(std::string_view value);
  void set_host(std::string_view value);
  void set_hostname(std::string_view value);
  void set_port(std::string_view value);
  void set_pathname(std::string_view value);
  void set_search(std::string_view value);
  void set_hash(std::string_view value);

  friend bool operator==(const Url&, const Url&) = default;

 private:
  friend std::expected<void, Error> parse_with_state_override(Url&, std::string_view,
                                                              UrlParserState);
  UrlRecord record_;
};

// The basic URL parser: parses `input` against an optional base URL.
[[nodiscard]] std::expected<Url, Error> parse_url(std::string_view input);
[[nodiscard]] std::expected<Url, Error> parse_url(std::string_view input, const Url& base);
// Parses `base` first (failing when it is not a URL), then `input` against it.
[[nodiscard]] std::expected<Url, Error> parse_url(std::string_view input, std::string_view base);

// The basic URL parser run on an existing URL with a state override: changes
// `url` in place (possibly only partly before a failure, as the Standard's
// algorithm does). The URL API's setters are built on it; so is URL Pattern
// canonicalisation, which runs it on a new URL record such as
// `Url{UrlRecord{.scheme = "https"}}` or, for an opaque path,
// `Url{UrlRecord{.path = std::string{}}}`. The states that resolve against a
// base URL (`special_relative_or_authority`, `relative`, `relative_slash`) and
// path states that do not fit the URL's kind of path fail at once.
[[nodiscard]] std::expected<void, Error> parse_with_state_override(Url& url, std::string_view input,
                                                                   UrlParserState state);

// Setters of the URL record that the URL API and URL Pattern use directly.
void set_username(UrlRecord& url, std::string_view value);
void set_password(UrlRecord& url, std::string_view value);

}  // namespace korvane::platform
