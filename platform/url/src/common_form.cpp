#include "common_form.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "code_points.h"
#include "record.h"

namespace korvane::platform::detail {
namespace {

// What each byte is to the quick parse: bits of `Kind`.
enum Kind : std::uint16_t {
  kOutside = 1 << 0,         // not printable ASCII: the full parser takes the input
  kHost = 1 << 1,            // letters, digits, "-", "_" and "."
  kEndsAuthority = 1 << 2,   // "/", "?" and "#"
  kNotInAuthority = 1 << 3,  // "@", "[" and "\\", which the full parser handles
  kEndsSegment = 1 << 4,     // "/", "?" and "#"
  kPathEncoded = 1 << 5,
  kQueryEncoded = 1 << 6,
  kFragmentEncoded = 1 << 7,
  kBackslash = 1 << 8,  // a slash to the full parser, which handles it
};

struct ByteKinds {
  std::array<std::uint16_t, 256> of{};

  ByteKinds() {
    for (std::size_t b = 0; b < of.size(); ++b) {
      const auto c = static_cast<char32_t>(b);
      if (c < 0x20 || c > 0x7E) {
        of[b] = kOutside;
        continue;
      }
      std::uint16_t kind = 0;
      if (is_ascii_alphanumeric(c) || c == U'-' || c == U'_' || c == U'.') {
        kind |= kHost;
      }
      if (c == U'/' || c == U'?' || c == U'#') {
        kind |= kEndsAuthority | kEndsSegment;
      }
      if (c == U'@' || c == U'[' || c == U'\\') {
        kind |= kNotInAuthority;
      }
      if (c == U'\\') {
        kind |= kBackslash;
      }
      if (in_percent_encode_set(c, PercentEncodeSet::path)) {
        kind |= kPathEncoded;
      }
      if (in_percent_encode_set(c, PercentEncodeSet::special_query)) {
        kind |= kQueryEncoded;
      }
      if (in_percent_encode_set(c, PercentEncodeSet::fragment)) {
        kind |= kFragmentEncoded;
      }
      of[b] = kind;
    }
  }
};

// Built on first use, so that it is ready for any caller.
const ByteKinds& byte_kinds() {
  static const ByteKinds table;
  return table;
}

std::size_t index(char c) {
  return static_cast<unsigned char>(c);
}

// Scans from `i` to the first byte of kind `end` (or the end of the input),
// noting whether a byte is of kind `encoded`; nothing when a byte outside
// printable ASCII, or of kind `refused`, comes first.
struct Run {
  std::size_t end;
  bool needs_encoding;
};
std::optional<Run> scan(std::string_view input, std::size_t i, std::uint16_t end,
                        std::uint16_t encoded, std::uint16_t refused, const ByteKinds& kinds) {
  const std::uint16_t stop = end | refused | kOutside;
  std::uint16_t seen = 0;
  while (i < input.size()) {
    const std::uint16_t kind = kinds.of[index(input[i])];
    if ((kind & stop) != 0) {
      if ((kind & end) == 0) {
        return std::nullopt;
      }
      break;
    }
    seen |= kind;
    ++i;
  }
  return Run{i, (seen & encoded) != 0};
}

// `text`, with each byte of kind `encoded` percent-encoded.
std::string encoded(std::string_view text, const Run& run, std::uint16_t encoded,
                    const ByteKinds& kinds) {
  if (!run.needs_encoding) {
    return std::string(text);
  }
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + 16);
  for (const char c : text) {
    if ((kinds.of[index(c)] & encoded) != 0) {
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
std::optional<std::string> plain_domain(std::string_view text, const ByteKinds& kinds) {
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
    if ((kinds.of[index(text[i])] & kHost) == 0) {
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
  const std::size_t n = input.size();
  const ByteKinds& kinds = byte_kinds();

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

  const auto authority = scan(input, i, kEndsAuthority, 0, kNotInAuthority, kinds);
  if (!authority) {
    return std::nullopt;
  }
  const std::string_view authority_text = input.substr(i, authority->end - i);
  i = authority->end;
  const std::size_t colon = authority_text.find(':');
  auto domain = plain_domain(authority_text.substr(0, colon), kinds);
  if (!domain) {
    return std::nullopt;
  }
  url.host = Host{HostKind::domain, std::move(*domain)};
  if (colon != std::string_view::npos) {
    const auto port = port_number(authority_text.substr(colon + 1));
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
    const auto run = scan(input, i, kEndsSegment, kPathEncoded, kBackslash, kinds);
    if (!run) {
      return std::nullopt;
    }
    const std::string_view segment = input.substr(i, run->end - i);
    if (is_dot_segment(segment)) {
      return std::nullopt;
    }
    path.push_back(encoded(segment, *run, kPathEncoded, kinds));
    i = run->end;
    if (i == n || input[i] != '/') {
      break;
    }
    ++i;
  }
  if (i < n && input[i] == '?') {
    ++i;
    std::size_t end = i;
    std::uint16_t seen = 0;
    while (end < n && input[end] != '#') {
      seen |= kinds.of[index(input[end])];
      ++end;
    }
    if ((seen & kOutside) != 0) {
      return std::nullopt;
    }
    const std::string_view query = input.substr(i, end - i);
    url.query = encoded(query, Run{end, (seen & kQueryEncoded) != 0}, kQueryEncoded, kinds);
    i = end;
  }
  if (i < n) {
    std::uint16_t seen = 0;
    for (const char c : input.substr(i + 1)) {
      seen |= kinds.of[index(c)];
    }
    if ((seen & kOutside) != 0) {
      return std::nullopt;
    }
    url.fragment = encoded(input.substr(i + 1), Run{n, (seen & kFragmentEncoded) != 0},
                           kFragmentEncoded, kinds);
  }
  return url;
}

}  // namespace korvane::platform::detail
