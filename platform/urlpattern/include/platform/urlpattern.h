// URL patterns as the WHATWG URL Pattern Standard defines them, compiled from
// the constructor-string form ("https://*.example.com/*") into one RE2
// expression per URL component and matched against URLs.
//
//   auto pattern = korvane::platform::compile_url_pattern("https://*.example.com/*");
//   bool ok = pattern && (*pattern)->test("https://www.example.com/watch?v=1");
//
// Components that the text leaves out after the last one it gives match
// anything ("*"); a hostname given without a port means the default port; "*"
// matches any text, dots and the empty text included. A regexp group is
// compiled by RE2, so one that RE2 cannot express (look-around,
// back-references) fails to compile. Matching is case-sensitive; the URL
// parser lower-cases schemes and hostnames first.
//
// A compiled pattern never changes; share it through UrlPatternPtr.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/url.h"

namespace korvane::platform {

namespace urlpattern {
struct CompiledComponent;
}

// The components a constructor string gives; absent when it gives none.
struct UrlPatternInit {
  std::optional<std::string> protocol = {};
  std::optional<std::string> username = {};
  std::optional<std::string> password = {};
  std::optional<std::string> hostname = {};
  std::optional<std::string> port = {};
  std::optional<std::string> pathname = {};
  std::optional<std::string> search = {};
  std::optional<std::string> hash = {};
};

// The Standard's constructor-string parser, on its own.
[[nodiscard]] std::expected<UrlPatternInit, Error> parse_constructor_string(std::string_view input);

struct UrlPatternOptions {
  // Resolves a relative constructor string ("../admin/*"), as the Standard's
  // baseURL argument does.
  std::optional<std::string> base_url = {};
  // Widens what the text leaves open: a path left out, empty or "/" alone,
  // and a query or fragment left out or empty, match anything. This is how
  // the allowed-origin patterns of the command table are read.
  bool any_unset_path_query_fragment = false;
};

enum class UrlComponent : std::uint8_t {
  protocol,
  username,
  password,
  hostname,
  port,
  pathname,
  search,
  hash,
};
inline constexpr std::size_t kUrlComponentCount = 8;

class UrlPattern;
using UrlPatternPtr = std::shared_ptr<const UrlPattern>;

// The compiled pattern, or why the text is not one, e.g.
// "invalid URL pattern \"https://(?=x)\": the hostname component: ...".
[[nodiscard]] std::expected<UrlPatternPtr, Error> compile_url_pattern(
    std::string_view constructor_string, const UrlPatternOptions& options = {});

class UrlPattern {
 public:
  UrlPattern(const UrlPattern&) = delete;
  UrlPattern& operator=(const UrlPattern&) = delete;
  ~UrlPattern();

  // The constructor string as given.
  const std::string& text() const { return text_; }
  // A component's normalised pattern string ("*", "www.example.com", "/*").
  const std::string& pattern_string(UrlComponent component) const;
  // The anchored expression that RE2 runs for a component.
  const std::string& regular_expression(UrlComponent component) const;
  // True when some component has a group with a regular expression of its own.
  bool has_regexp_groups() const;

  // True when all eight components of the URL match. A text that the URL
  // parser rejects matches nothing.
  bool test(std::string_view url) const;
  bool test(const Url& url) const;

 private:
  friend struct UrlPatternBuilder;

  UrlPattern();

  std::string text_;
  std::array<std::unique_ptr<const urlpattern::CompiledComponent>, kUrlComponentCount> components_;
};

}  // namespace korvane::platform
