#include "platform/utf8.h"

namespace korvane::platform::utf8 {
namespace {

constexpr char32_t REPLACEMENT = U'\uFFFD';

// Decodes the sequence that starts at `bytes[0]`, which is not ASCII. Each
// lead byte allows its own range for the second byte, so that overlong forms,
// surrogates and values above U+10FFFF end the sequence there.
Decoded decode_sequence(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t needed = 0;
  char32_t code_point = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    code_point = lead & 0x0F;
    if (lead == 0xE0) {
      lower = 0xA0;
    } else if (lead == 0xED) {
      upper = 0x9F;
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    code_point = lead & 0x07;
    if (lead == 0xF0) {
      lower = 0x90;
    } else if (lead == 0xF4) {
      upper = 0x8F;
    }
  } else {
    return {std::nullopt, 1};
  }
  std::size_t length = 1;
  for (; needed > 0; --needed, ++length) {
    if (length >= bytes.size()) {
      return {std::nullopt, length};
    }
    const auto byte = static_cast<unsigned char>(bytes[length]);
    if (byte < lower || byte > upper) {
      return {std::nullopt, length};
    }
    lower = 0x80;
    upper = 0xBF;
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return {code_point, length};
}

}  // namespace

Decoded decode_first(std::string_view bytes) {
  if (bytes.empty()) {
    return {std::nullopt, 0};
  }
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) {
    return {lead, 1};
  }
  return decode_sequence(bytes);
}

bool is_valid(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto decoded = decode_first(bytes);
    if (!decoded.code_point) {
      return false;
    }
    bytes.remove_prefix(decoded.length);
  }
  return true;
}

std::optional<std::u32string> decode(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto decoded = decode_first(bytes);
    if (!decoded.code_point) {
      return std::nullopt;
    }
    out.push_back(*decoded.code_point);
    bytes.remove_prefix(decoded.length);
  }
  return out;
}

std::u32string decode_replacing(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
      out.push_back(lead);
      bytes.remove_prefix(1);
      continue;
    }
    const auto decoded = decode_sequence(bytes);
    out.push_back(decoded.code_point.value_or(REPLACEMENT));
    bytes.remove_prefix(decoded.length);
  }
  return out;
}

std::size_t encode(char32_t c, std::array<char, 4>& bytes) {
  if (c < 0x80) {
    bytes[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<char>(0xF0 | (c >> 18));
  bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void append(std::string& out, char32_t c) {
  std::array<char, 4> bytes{};
  out.append(bytes.data(), encode(c, bytes));
}

std::string encode(std::u32string_view code_points) {
  std::string out;
  out.reserve(code_points.size());
  for (const char32_t c : code_points) {
    append(out, c);
  }
  return out;
}

}  // namespace korvane::platform::utf8
