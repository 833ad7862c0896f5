#include "common_form.h"

#include <array>
#include <string>
#include <vector>

#include "code_points.h"
#include "record.h"

namespace korvane::platform::detail {
namespace {

// What each ASCII byte is to the quick parse.
struct ByteClasses {
  std::array<bool, 128> host{};  // letters, digits, "-", "_" and "."
  std::array<bool, 128> path_encoded{};
  std::array<bool, 128> query_encoded{};
  std::array<bool, 128> fragment_encoded{};

  ByteClasses() {
    for (char32_t c = 0; c < 128; ++c) {
      host[c] = is_ascii_alphanumeric(c) || c == U'-' || c == U'_' || c == U'.';
      path_encoded[c] = in_percent_encode_set(c, PercentEncodeSet::path);
      query_encoded[c] = in_percent_encode_set(c, PercentEncodeSet::special_query);
      fragment_encoded[c] = in_percent_encode_set(c, PercentEncodeSet::fragment);
    }
  }
};

// Built on first use, so that it is ready for any caller.
const ByteClasses& classes() {
  static const ByteClasses table;
  return table;
}

std::size_t index(char c) {
  return static_cast<unsigned char>(c);
}

// `text`, with each byte that `marked` marks percent-encoded.
std::string encoded(std::string_view text, const std::array<bool, 128>& marked) {
  std::size_t plain = 0;
  while (plain < text.size() && !marked[index(text[plain])]) {
    ++plain;
  }
  std::string out(text.substr(0, plain));
  if (plain == text.size()) {
    return out;
  }
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  out.reserve(text.size() + 16);
  for (const char c : text.substr(plain)) {
    if (marked[index(c)]) {
      out.push_back('%');
      out.push_back(kHex[index(c) >> 4]);
      out.push_back(kHex[index(c) & 0x0F]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool is_dot_segment(std::string_view segment) {
  if (segment.empty() || segment.size() > 6 || (segment[0] != '.' && segment[0] != '%')) {
    return false;
  }
  std::string lower;
  for (const char c : segment) {
    lower.push_back(static_cast<char>(ascii_lower(index(c))));
  }
  return lower == "." || lower == ".." || lower == "%2e" || lower == ".%2e" || lower == "%2e." ||
         lower == "%2e%2e";
}

// A domain that UTS #46 only lower-cases and that is no IPv4 address: labels
// of host bytes, none empty or Punycode, the last not starting with a digit.
std::optional<std::string> plain_domain(std::string_view text, const ByteClasses& kinds) {
  if (text.empty()) {
    return std::nullopt;
  }
  std::string out(text.size(), '\0');
  std::size_t label_start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '.') {
      const std::string_view label = text.substr(label_start, i - label_start);
      if (label.empty() || (label.size() >= 4 && (label[0] | 0x20) == 'x' &&
                            (label[1] | 0x20) == 'n' && label[2] == '-' && label[3] == '-')) {
        return std::nullopt;
      }
      if (i == text.size() && is_ascii_digit(index(label[0]))) {
        return std::nullopt;
      }
      label_start = i + 1;
      if (i < text.size()) {
        out[i] = '.';
      }
      continue;
    }
    if (!kinds.host[index(text[i])]) {
      return std::nullopt;
    }
    out[i] = static_cast<char>(ascii_lower(index(text[i])));
  }
  return out;
}

// One to five digits; none for other text or a number above 65535.
std::optional<std::uint16_t> port_number(std::string_view text) {
  if (text.empty() || text.size() > 5) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (const char c : text) {
    if (!is_ascii_digit(index(c))) {
      return std::nullopt;
    }
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<UrlRecord> parse_common_form(std::string_view input) {
  if (input.empty() || input.front() == ' ' || input.back() == ' ') {
    return std::nullopt;
  }
  for (const char c : input) {
    if (index(c) < 0x20 || index(c) > 0x7E) {
      return std::nullopt;
    }
  }
  const std::size_t n = input.size();
  const ByteClasses& kinds = classes();

  std::size_t i = 0;
  if (!is_ascii_alpha(index(input[0]))) {
    return std::nullopt;
  }
  while (i < n && (is_ascii_alphanumeric(index(input[i])) || input[i] == '+' || input[i] == '-' ||
                   input[i] == '.')) {
    ++i;
  }
  if (i == n || input[i] != ':') {
    return std::nullopt;
  }
  UrlRecord url;
  url.scheme.resize(i);
  for (std::size_t j = 0; j < i; ++j) {
    url.scheme[j] = static_cast<char>(ascii_lower(index(input[j])));
  }
  if (!is_special_scheme(url.scheme) || url.scheme == "file") {
    return std::nullopt;
  }
  ++i;
  if (input.substr(i, 2) != "//" || (i + 2 < n && (input[i + 2] == '/' || input[i + 2] == '\\'))) {
    return std::nullopt;
  }
  i += 2;

  const std::size_t authority_start = i;
  std::size_t colon = std::string_view::npos;
  while (i < n && input[i] != '/' && input[i] != '?' && input[i] != '#') {
    if (input[i] == '@' || input[i] == '\\' || input[i] == '[') {
      return std::nullopt;
    }
    if (input[i] == ':' && colon == std::string_view::npos) {
      colon = i;
    }
    ++i;
  }
  const std::size_t host_end = colon == std::string_view::npos ? i : colon;
  auto domain = plain_domain(input.substr(authority_start, host_end - authority_start), kinds);
  if (!domain) {
    return std::nullopt;
  }
  url.host = Host{HostKind::domain, std::move(*domain)};
  if (colon != std::string_view::npos) {
    const auto port = port_number(input.substr(colon + 1, i - colon - 1));
    if (!port) {
      return std::nullopt;
    }
    if (*port != default_port(url.scheme)) {
      url.port = *port;
    }
  }

  auto& path = segments(url);
  if (i < n && input[i] == '/') {
    ++i;
  }
  while (true) {
    const std::size_t start = i;
    while (i < n && input[i] != '/' && input[i] != '?' && input[i] != '#') {
      if (input[i] == '\\') {
        return std::nullopt;
      }
      ++i;
    }
    const std::string_view segment = input.substr(start, i - start);
    if (is_dot_segment(segment)) {
      return std::nullopt;
    }
    path.push_back(encoded(segment, kinds.path_encoded));
    if (i == n || input[i] != '/') {
      break;
    }
    ++i;
  }
  if (i < n && input[i] == '?') {
    const std::size_t start = ++i;
    while (i < n && input[i] != '#') {
      ++i;
    }
    url.query = encoded(input.substr(start, i - start), kinds.query_encoded);
  }
  if (i < n) {
    url.fragment = encoded(input.substr(i + 1), kinds.fragment_encoded);
  }
  return url;
}

}  // namespace korvane::platform::detail
