#include "logging/ansi_strip.h"

#include <string_view>

namespace korvane::logging {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kBell = '\x07';

constexpr bool in_range(char c, char low, char high) {
  return c >= low && c <= high;
}

// Where the sequence that begins with the ESC at `start` ends (one past it).
// A malformed sequence ends before the byte that breaks it.
std::size_t sequence_end(std::string_view text, std::size_t start) {
  std::size_t i = start + 1;
  if (i == text.size()) {
    return i;
  }
  const char kind = text[i];
  if (kind == '[') {
    ++i;
    while (i < text.size() && in_range(text[i], 0x30, 0x3F)) {
      ++i;
    }
    while (i < text.size() && in_range(text[i], 0x20, 0x2F)) {
      ++i;
    }
    return i < text.size() && in_range(text[i], 0x40, 0x7E) ? i + 1 : i;
  }
  if (std::string_view("]PX^_").find(kind) != std::string_view::npos) {
    for (++i; i < text.size(); ++i) {
      if (text[i] == kBell) {
        return i + 1;
      }
      if (text[i] == kEscape && i + 1 < text.size() && text[i + 1] == '\\') {
        return i + 2;
      }
    }
    return i;
  }
  if (in_range(kind, 0x20, 0x2F)) {
    while (i < text.size() && in_range(text[i], 0x20, 0x2F)) {
      ++i;
    }
    return i < text.size() && in_range(text[i], 0x30, 0x7E) ? i + 1 : i;
  }
  return in_range(kind, 0x30, 0x7E) ? i + 1 : i;
}

}  // namespace

void strip_ansi(std::string& text, std::size_t from) {
  std::size_t out = text.find(kEscape, from);
  if (out == std::string::npos) {
    return;
  }
  std::size_t in = out;
  while (in < text.size()) {
    if (text[in] == kEscape) {
      in = sequence_end(text, in);
    } else {
      text[out++] = text[in++];
    }
  }
  text.resize(out);
}

}  // namespace korvane::logging
