// The host parser: domains (through UTS #46), IPv4 in all its number forms,
// IPv6 and opaque hosts, and their serialisation.

#include <unicode/uidna.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "code_points.h"
#include "platform/url.h"
#include "platform/utf8.h"

namespace korvane::platform {

namespace {

using namespace std::string_view_literals;
using detail::is_ascii_digit;
using detail::is_ascii_hex_digit;

std::unexpected<Error> fail(std::string message) {
  return std::unexpected(Error{std::move(message)});
}

constexpr std::u32string_view kForbiddenHost = U"\0\t\n\r #/:<>?@[\\]^|"sv;

bool is_forbidden_host_code_point(char32_t c) {
  return kForbiddenHost.find(c) != std::u32string_view::npos;
}

bool is_forbidden_domain_code_point(char32_t c) {
  return is_forbidden_host_code_point(c) || c <= 0x1F || c == U'%' || c == 0x7F;
}

// ---- IPv4 ----

// The IPv4 number parser: the value of one dotted part (decimal, octal with a
// leading 0, hexadecimal with 0x), or nothing when the part is no number.
// Values beyond 2^32 are clamped; they fail later anyway.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) {
    return std::nullopt;
  }
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : input) {
    int digit = 0;
    if (radix == 16 && is_ascii_hex_digit(static_cast<unsigned char>(c))) {
      digit = detail::hex_value(static_cast<unsigned char>(c));
    } else if (radix != 16 && c >= '0' && c < '0' + radix) {
      digit = c - '0';
    } else {
      return std::nullopt;
    }
    value = std::min<std::uint64_t>(value * radix + digit, std::uint64_t{1} << 33);
  }
  return value;
}

std::vector<std::string_view> split_on_dots(std::string_view input) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = input.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(input.substr(start));
      return parts;
    }
    parts.push_back(input.substr(start, dot - start));
    start = dot + 1;
  }
}

bool ends_in_a_number(std::string_view input) {
  auto parts = split_on_dots(input);
  if (parts.back().empty()) {
    if (parts.size() == 1) {
      return false;
    }
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) {
    return true;
  }
  return parse_ipv4_number(last).has_value();
}

[[nodiscard]] std::expected<std::uint32_t, Error> parse_ipv4(std::string_view input) {
  auto parts = split_on_dots(input);
  if (parts.back().empty() && parts.size() > 1) {
    parts.pop_back();
  }
  if (parts.size() > 4) {
    return fail("IPv4 address has more than four parts");
  }
  std::vector<std::uint64_t> numbers;
  for (const std::string_view part : parts) {
    const auto number = parse_ipv4_number(part);
    if (!number) {
      return fail("IPv4 address has a part that is not a number");
    }
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) {
      return fail("IPv4 address has a part greater than 255");
    }
  }
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) {
    return fail("IPv4 address is out of range");
  }
  std::uint64_t ipv4 = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    ipv4 += numbers[i] << (8 * (3 - i));
  }
  return static_cast<std::uint32_t>(ipv4);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift > 0) {
      out.push_back('.');
    }
  }
  return out;
}

// ---- IPv6 ----

using Ipv6 = std::array<std::uint16_t, 8>;

[[nodiscard]] std::expected<Ipv6, Error> parse_ipv6(std::u32string_view input) {
  Ipv6 address{};
  std::size_t piece_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  const auto at = [&](std::size_t i) -> char32_t { return i < input.size() ? input[i] : 0; };
  const auto invalid = [] { return fail("invalid IPv6 address"); };

  if (at(pointer) == U':') {
    if (at(pointer + 1) != U':') {
      return invalid();
    }
    pointer += 2;
    compress = ++piece_index;
  }
  while (pointer < input.size()) {
    if (piece_index == 8) {
      return invalid();
    }
    if (input[pointer] == U':') {
      if (compress) {
        return invalid();
      }
      ++pointer;
      compress = ++piece_index;
      continue;
    }
    std::uint32_t value = 0;
    std::size_t length = 0;
    while (length < 4 && pointer < input.size() && is_ascii_hex_digit(input[pointer])) {
      value = value * 0x10 + detail::hex_value(input[pointer]);
      ++pointer;
      ++length;
    }
    if (at(pointer) == U'.') {
      if (length == 0) {
        return invalid();
      }
      pointer -= length;
      if (piece_index > 6) {
        return invalid();
      }
      int numbers_seen = 0;
      while (pointer < input.size()) {
        std::optional<std::uint32_t> ipv4_piece;
        if (numbers_seen > 0) {
          if (input[pointer] == U'.' && numbers_seen < 4) {
            ++pointer;
          } else {
            return invalid();
          }
        }
        if (!is_ascii_digit(at(pointer))) {
          return invalid();
        }
        while (is_ascii_digit(at(pointer))) {
          const std::uint32_t number = input[pointer] - U'0';
          if (!ipv4_piece) {
            ipv4_piece = number;
          } else if (*ipv4_piece == 0) {
            return invalid();
          } else {
            ipv4_piece = *ipv4_piece * 10 + number;
          }
          if (*ipv4_piece > 255) {
            return invalid();
          }
          ++pointer;
        }
        address[piece_index] =
            static_cast<std::uint16_t>(address[piece_index] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) {
          ++piece_index;
        }
      }
      if (numbers_seen != 4) {
        return invalid();
      }
      break;
    }
    if (at(pointer) == U':') {
      ++pointer;
      if (pointer >= input.size()) {
        return invalid();
      }
    } else if (pointer < input.size()) {
      return invalid();
    }
    address[piece_index] = static_cast<std::uint16_t>(value);
    ++piece_index;
  }
  if (compress) {
    std::size_t swaps = piece_index - *compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return invalid();
  }
  return address;
}

std::string serialize_ipv6(const Ipv6& address) {
  // The first longest run of two or more zero pieces is compressed.
  std::optional<std::size_t> compress;
  std::size_t best = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t run = 0;
    while (i + run < 8 && address[i + run] == 0) {
      ++run;
    }
    if (run > best) {
      best = run;
      compress = i;
    }
    i += run == 0 ? 1 : run;
  }
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string out = "[";
  bool ignore_zero = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore_zero && address[i] == 0) {
      continue;
    }
    ignore_zero = false;
    if (compress == i) {
      out += i == 0 ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    std::string piece;
    std::uint16_t value = address[i];
    do {
      piece.insert(piece.begin(), kHex[value & 0xF]);
      value >>= 4;
    } while (value != 0);
    out += piece;
    if (i != 7) {
      out.push_back(':');
    }
  }
  out.push_back(']');
  return out;
}

// ---- Opaque hosts ----

[[nodiscard]] std::expected<Host, Error> parse_opaque_host(std::u32string_view input) {
  for (const char32_t c : input) {
    if (is_forbidden_host_code_point(c)) {
      return fail("host contains a forbidden code point");
    }
  }
  std::string out;
  for (const char32_t c : input) {
    detail::append_percent_encoded(out, c, PercentEncodeSet::c0_control);
  }
  // An empty host is the empty string, whichever parser made it.
  return Host{out.empty() ? HostKind::empty : HostKind::opaque, std::move(out)};
}

// ---- Domains ----

struct IdnaCloser {
  void operator()(UIDNA* idna) const { uidna_close(idna); }
};
using IdnaHandle = std::unique_ptr<UIDNA, IdnaCloser>;

// Opened once; the converter's operations do not change it, so every thread
// shares it.
const UIDNA* idna_converter(bool be_strict) {
  static const auto open = [](std::uint32_t options) {
    UErrorCode status = U_ZERO_ERROR;
    IdnaHandle handle(uidna_openUTS46(options, &status));
    return U_SUCCESS(status) ? std::move(handle) : IdnaHandle{};
  };
  static const IdnaHandle lenient =
      open(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII);
  static const IdnaHandle strict = open(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                        UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_USE_STD3_RULES);
  return be_strict ? strict.get() : lenient.get();
}

struct IdnaErrorText {
  std::uint32_t bit;
  std::string_view text;
};

constexpr std::array kIdnaErrors{
    IdnaErrorText{UIDNA_ERROR_EMPTY_LABEL, "a label is empty"},
    IdnaErrorText{UIDNA_ERROR_LABEL_TOO_LONG, "a label is longer than 63 bytes"},
    IdnaErrorText{UIDNA_ERROR_DOMAIN_NAME_TOO_LONG, "the domain is longer than 253 bytes"},
    IdnaErrorText{UIDNA_ERROR_LEADING_HYPHEN, "a label starts with a hyphen"},
    IdnaErrorText{UIDNA_ERROR_TRAILING_HYPHEN, "a label ends with a hyphen"},
    IdnaErrorText{UIDNA_ERROR_HYPHEN_3_4, "a label has hyphens in its third and fourth places"},
    IdnaErrorText{UIDNA_ERROR_LEADING_COMBINING_MARK, "a label starts with a combining mark"},
    IdnaErrorText{UIDNA_ERROR_DISALLOWED, "it contains a code point that is not allowed"},
    IdnaErrorText{UIDNA_ERROR_PUNYCODE, "a label is not valid Punycode"},
    IdnaErrorText{UIDNA_ERROR_LABEL_HAS_DOT, "a label contains a dot"},
    IdnaErrorText{UIDNA_ERROR_INVALID_ACE_LABEL,
                  "a Punycode label does not decode to a valid label"},
    IdnaErrorText{UIDNA_ERROR_BIDI, "it breaks the bidirectional-text rules"},
    IdnaErrorText{UIDNA_ERROR_CONTEXTJ, "it has a joiner where none is allowed"},
    IdnaErrorText{UIDNA_ERROR_CONTEXTO_PUNCTUATION, "it has punctuation out of context"},
    IdnaErrorText{UIDNA_ERROR_CONTEXTO_DIGITS, "it mixes digits of different scripts"},
};

// Error bits that only CheckHyphens and VerifyDnsLength raise.
constexpr std::uint32_t kLenientErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

[[nodiscard]] std::expected<std::string, Error> uts46_to_ascii(std::string_view domain,
                                                               bool be_strict) {
  const UIDNA* idna = idna_converter(be_strict);
  if (idna == nullptr) {
    return fail("domain to ASCII is not available (ICU could not open its UTS #46 data)");
  }
  if (domain.size() > static_cast<std::size_t>(INT32_MAX / 4)) {
    return fail("the domain is too long");
  }
  std::string out(domain.size() * 4 + 64, '\0');
  while (true) {
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                               static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(length) + 1, '\0');
      continue;
    }
    if (U_FAILURE(status)) {
      return fail(std::string("domain to ASCII failed: ") + u_errorName(status));
    }
    std::uint32_t errors = info.errors;
    if (!be_strict) {
      errors &= ~kLenientErrors;
    }
    if (errors != 0) {
      for (const auto& [bit, text] : kIdnaErrors) {
        if ((errors & bit) != 0) {
          return fail("domain to ASCII failed: " + std::string(text));
        }
      }
      return fail("domain to ASCII failed");
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
}

// For a lenient conversion of ASCII text without Punycode labels, UTS #46
// comes down to lower-casing.
bool is_plain_ascii_domain(std::string_view domain) {
  for (const char c : domain) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  for (const std::string_view label : split_on_dots(domain)) {
    if (label.size() >= 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' &&
        label[2] == '-' && label[3] == '-') {
      return false;
    }
  }
  return true;
}

}  // namespace

std::expected<std::string, Error> domain_to_ascii(std::string_view domain, bool be_strict) {
  std::string result;
  if (!be_strict && is_plain_ascii_domain(domain)) {
    result.reserve(domain.size());
    for (const char c : domain) {
      result.push_back(static_cast<char>(detail::ascii_lower(static_cast<unsigned char>(c))));
    }
  } else {
    auto converted = uts46_to_ascii(domain, be_strict);
    if (!converted) {
      return converted;
    }
    result = std::move(*converted);
  }
  if (!be_strict) {
    if (result.empty()) {
      return fail("the domain is empty");
    }
    for (const char c : result) {
      if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) {
        return fail("the domain contains a forbidden code point");
      }
    }
  }
  return result;
}

std::expected<Host, Error> parse_host(std::string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) {
      return fail("IPv6 address is missing its closing bracket");
    }
    const auto address = parse_ipv6(utf8::decode_replacing(input.substr(1, input.size() - 2)));
    if (!address) {
      return std::unexpected(address.error());
    }
    return Host{HostKind::ipv6, serialize_ipv6(*address)};
  }
  if (is_opaque) {
    return parse_opaque_host(utf8::decode_replacing(input));
  }
  if (input.empty()) {
    return fail("the host is empty");
  }
  const std::string domain = utf8::encode(utf8::decode_replacing(percent_decode(input)));
  auto ascii = domain_to_ascii(domain, false);
  if (!ascii) {
    return std::unexpected(ascii.error());
  }
  if (ends_in_a_number(*ascii)) {
    const auto ipv4 = parse_ipv4(*ascii);
    if (!ipv4) {
      return std::unexpected(ipv4.error());
    }
    return Host{HostKind::ipv4, serialize_ipv4(*ipv4)};
  }
  return Host{HostKind::domain, std::move(*ascii)};
}

}  // namespace korvane::platform
