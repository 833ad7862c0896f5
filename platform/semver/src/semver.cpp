#include "platform/semver.h"

#include <fmt/format.h>

#include <limits>

namespace korvane::platform {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A character for an error message: 'x' when printable ASCII, else its byte value.
std::string describe(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7f)
    return fmt::format("'{}'", c);
  return fmt::format("byte 0x{:02X}", byte);
}

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Walks the text once, front to back.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ == text_.size(); }
  char peek() const { return text_[pos_]; }
  void skip() { ++pos_; }

  std::unexpected<Error> fail(std::string_view why) const {
    return std::unexpected(Error{fmt::format("invalid version \"{}\": {}", text_, why)});
  }

  [[nodiscard]] std::expected<std::uint64_t, Error> number(std::string_view name) {
    const std::size_t start = pos_;
    std::uint64_t value = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    while (!at_end() && is_digit(peek())) {
      const auto digit = static_cast<std::uint64_t>(peek() - '0');
      if (value > (kMax - digit) / 10) {
        return fail(fmt::format("the {} number does not fit in 64 bits", name));
      }
      value = value * 10 + digit;
      skip();
    }
    if (pos_ == start) {
      return fail(fmt::format("expected digits for the {} number", name));
    }
    if (pos_ - start > 1 && text_[start] == '0') {
      return fail(fmt::format("leading zero in the {} number", name));
    }
    return value;
  }

  [[nodiscard]] std::expected<void, Error> full_stop_after(std::string_view name) {
    if (at_end() || peek() != '.') {
      return fail(fmt::format("expected '.' after the {} number", name));
    }
    skip();
    return {};
  }

  // Dot-separated identifiers up to the end, or up to '+' when `stop_at_plus`.
  [[nodiscard]] std::expected<std::vector<std::string>, Error> identifiers(
      std::string_view name, bool numeric_leading_zero_ok, bool stop_at_plus) {
    std::vector<std::string> result;
    while (true) {
      const std::size_t start = pos_;
      bool all_digits = true;
      while (!at_end() && is_identifier_char(peek())) {
        all_digits = all_digits && is_digit(peek());
        skip();
      }
      const std::string_view id = text_.substr(start, pos_ - start);
      if (id.empty() && !at_end() && peek() != '.' && peek() != '+') {
        return fail(fmt::format("unexpected character {} in the {}", describe(peek()), name));
      }
      if (id.empty()) {
        return fail(fmt::format("empty {} identifier", name));
      }
      if (!numeric_leading_zero_ok && all_digits && id.size() > 1 && id[0] == '0') {
        return fail(fmt::format("leading zero in the numeric {} identifier \"{}\"", name, id));
      }
      result.emplace_back(id);
      if (at_end() || (stop_at_plus && peek() == '+')) {
        return result;
      }
      if (peek() != '.') {
        return fail(fmt::format("unexpected character {} in the {}", describe(peek()), name));
      }
      skip();
    }
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::expected<SemanticVersion, Error> parse_semver(std::string_view text) {
  Reader in(text);
  SemanticVersion version;

  auto major = in.number("major");
  if (!major)
    return std::unexpected(major.error());
  if (auto dot = in.full_stop_after("major"); !dot)
    return std::unexpected(dot.error());
  auto minor = in.number("minor");
  if (!minor)
    return std::unexpected(minor.error());
  if (auto dot = in.full_stop_after("minor"); !dot)
    return std::unexpected(dot.error());
  auto patch = in.number("patch");
  if (!patch)
    return std::unexpected(patch.error());
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;

  if (!in.at_end() && in.peek() == '-') {
    in.skip();
    auto ids = in.identifiers("pre-release", false, true);
    if (!ids)
      return std::unexpected(ids.error());
    version.pre_release = std::move(*ids);
  }
  if (!in.at_end() && in.peek() == '+') {
    in.skip();
    auto ids = in.identifiers("build metadata", true, false);
    if (!ids)
      return std::unexpected(ids.error());
    version.build_metadata = std::move(*ids);
  }
  if (!in.at_end()) {
    return in.fail(fmt::format("unexpected character {} after the version", describe(in.peek())));
  }
  return version;
}

std::string to_string(const SemanticVersion& version) {
  std::string text = fmt::format("{}.{}.{}", version.major, version.minor, version.patch);
  if (!version.pre_release.empty()) {
    text += fmt::format("-{}", fmt::join(version.pre_release, "."));
  }
  if (!version.build_metadata.empty()) {
    text += fmt::format("+{}", fmt::join(version.build_metadata, "."));
  }
  return text;
}

}  // namespace korvane::platform
