/*
 * Canonicalises the fixed text of each URL component by handing it to the URL parser against a
 * throwaway URL record and reading back what the parser stored. Each function returns empty text
 * unchanged. Otherwise it builds a fresh record from dummy_record, adjusts the field the component
 * lives in, and parses the value with the matching state override. A parser failure becomes an
 * Error that names the value and the component. canonicalize_ipv6_hostname alone uses no parser:
 * it only checks the characters and lower-cases them.
 */
#include "canonicalize.h"

#include <fmt/format.h>

#include "platform/url.h"

namespace korvane::platform::urlpattern {
namespace {

// "https://dummy.invalid/", the URL that fixed text is parsed into.
UrlRecord dummy_record() {
  // The record has a special scheme and a domain host, so the states that follow behave as they
  // would inside an https URL. Callers that need another shape change one field of the copy
  // afterwards.
  UrlRecord record;
  record.scheme = "https";
  record.host = Host{HostKind::domain, "dummy.invalid"};
  record.path = std::vector<std::string>{""};
  return record;
}

// The message carries the offending value, the component name and the parser's own reason, in the
// form "\"value\" is not a valid what: reason".
std::unexpected<Error> invalid(std::string_view what, std::string_view value, const Error& error) {
  return std::unexpected(
      Error{fmt::format("\"{}\" is not a valid {}: {}", value, what, error.message)});
}

}  // namespace

Canonical canonicalize_protocol(std::string_view value) {
  if (value.empty())
    return std::string();
  // The scheme is checked by parsing a whole URL built around it and taking the scheme the parser
  // stored, so the result is the parser's canonical form of it.
  auto parsed = parse_url(fmt::format("{}://dummy.invalid/", value));
  if (!parsed)
    return invalid("scheme", value, parsed.error());
  return parsed->record().scheme;
}

Canonical canonicalize_username(std::string_view value) {
  if (value.empty())
    return std::string();
  UrlRecord url = dummy_record();
  // The result is whatever set_username stores in the record; this path has no failure case.
  set_username(url, value);
  return url.username;
}

Canonical canonicalize_password(std::string_view value) {
  if (value.empty())
    return std::string();
  UrlRecord url = dummy_record();
  set_password(url, value);
  return url.password;
}

Canonical canonicalize_hostname(std::string_view value) {
  if (value.empty())
    return std::string();
  Url url{dummy_record()};
  // The hostname-state override on an https record reads the value as a host of a special scheme.
  if (auto parsed = parse_with_state_override(url, value, UrlParserState::hostname); !parsed) {
    return invalid("hostname", value, parsed.error());
  }
  return url.hostname();
}

// Only brackets, colons and hex digits pass, and A–F become a–f: "[::ABCD]" gives "[::abcd]". The
// shape of the address itself is not checked, and empty text gives empty text.
Canonical canonicalize_ipv6_hostname(std::string_view value) {
  std::string result;
  for (const char c : value) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != '[' && c != ']' && c != ':') {
      return std::unexpected(Error{fmt::format("\"{}\" is not a valid IPv6 hostname", value)});
    }
    result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return result;
}

// Without a scheme, so that no port counts as a default port here.
Canonical canonicalize_port(std::string_view value) {
  if (value.empty())
    return std::string();
  UrlRecord record = dummy_record();
  record.scheme.clear();
  Url url{std::move(record)};
  if (auto parsed = parse_with_state_override(url, value, UrlParserState::port); !parsed) {
    return invalid("port", value, parsed.error());
  }
  // The port comes back as the text the parser stored: "8080" gives "8080".
  return url.port();
}

Canonical canonicalize_pathname(std::string_view value) {
  if (value.empty())
    return std::string();
  // The parser puts a '/' before a path that lacks one, and "/." would be a
  // dot segment: "/-" keeps both from happening and is cut off afterwards.
  const bool leading_slash = value.front() == '/';
  const std::string modified = fmt::format("{}{}", leading_slash ? "" : "/-", value);
  UrlRecord record = dummy_record();
  // The path starts empty, so the parsed segments alone make up the pathname.
  record.path = std::vector<std::string>{};
  Url url{std::move(record)};
  if (auto parsed = parse_with_state_override(url, modified, UrlParserState::path_start); !parsed) {
    return invalid("path", value, parsed.error());
  }
  std::string result = url.pathname();
  // For "foo", the parser sees "/-foo" and returns "/-foo", and erasing the two added characters
  // leaves "foo".
  if (!leading_slash)
    result.erase(0, 2);
  return result;
}

Canonical canonicalize_opaque_pathname(std::string_view value) {
  if (value.empty())
    return std::string();
  UrlRecord record = dummy_record();
  // An opaque path is held as a string rather than as segments; setting it so puts the parser and
  // url.pathname() in the opaque-path form.
  record.path = std::string();
  Url url{std::move(record)};
  if (auto parsed = parse_with_state_override(url, value, UrlParserState::opaque_path); !parsed) {
    return invalid("opaque path", value, parsed.error());
  }
  return url.pathname();
}

Canonical canonicalize_search(std::string_view value) {
  if (value.empty())
    return std::string();
  UrlRecord record = dummy_record();
  // A present, empty query is what the query state writes into; if the parser leaves it absent,
  // the result is "".
  record.query = std::string();
  Url url{std::move(record)};
  if (auto parsed = parse_with_state_override(url, value, UrlParserState::query); !parsed) {
    return invalid("query", value, parsed.error());
  }
  return url.record().query.value_or("");
}

Canonical canonicalize_hash(std::string_view value) {
  if (value.empty())
    return std::string();
  UrlRecord record = dummy_record();
  // As for the query, the fragment starts present and empty so the fragment state has somewhere to
  // write.
  record.fragment = std::string();
  Url url{std::move(record)};
  if (auto parsed = parse_with_state_override(url, value, UrlParserState::fragment); !parsed) {
    return invalid("fragment", value, parsed.error());
  }
  return url.record().fragment.value_or("");
}

}  // namespace korvane::platform::urlpattern
