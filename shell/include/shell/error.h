// The one error type of the shell: every operation returns `Result<T>`, whose
// error carries the display text that callers log ("Failed to zoom in: {}").
//
//   shell::Result<void> r = window.set_zoom(1.1);
//   if (!r) KV_LOG_ERROR("korvane::handlers::view", "Failed to zoom in: {}", r.error());
#pragma once

#include <fmt/format.h>

#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace korvane::shell {

struct [[nodiscard]] Error {
  std::string message;

  explicit Error(std::string text) : message(std::move(text)) {}
  const std::string& text() const { return message; }
  friend bool operator==(const Error&, const Error&) = default;
};

template <typename T>
using Result = std::expected<T, Error>;

[[nodiscard]] inline std::unexpected<Error> fail(std::string text) {
  return std::unexpected<Error>(Error(std::move(text)));
}

}  // namespace korvane::shell

template <>
struct fmt::formatter<korvane::shell::Error> : fmt::formatter<std::string_view> {
  template <typename Context>
  auto format(const korvane::shell::Error& error, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(error.message, ctx);
  }
};
