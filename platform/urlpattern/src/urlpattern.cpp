/*
 * Compiles a constructor string into a UrlPattern and matches URLs against it.
 * UrlPatternBuilder::build parses the string into per-component patterns, fills gaps from an
 * optional base URL and sets every component still missing to "*". It drops a default port and
 * compiles the eight components, each with its own canonicalising callback and pattern options.
 * test parses a URL and checks its components one at a time against the compiled ones. Every error
 * names the pattern text, and compile errors also name the component.
 */
#include "platform/urlpattern.h"

#include <fmt/format.h>

#include "canonicalize.h"
#include "component.h"
#include "constructor_parser.h"
#include "pattern_parser.h"

namespace korvane::platform {
namespace {

using urlpattern::CompiledComponent;
using urlpattern::EncodingCallback;
using urlpattern::PatternOptions;

std::unexpected<Error> invalid(std::string_view text, std::string_view why) {
  return std::unexpected(Error{fmt::format("invalid URL pattern \"{}\": {}", text, why)});
}

std::string_view component_name(UrlComponent component) {
  // Indexed by the enum value, so the names must follow the order of UrlComponent.
  constexpr std::array<std::string_view, kUrlComponentCount> kNames = {
      "protocol", "username", "password", "hostname", "port", "pathname", "search", "hash"};
  return kNames[static_cast<std::size_t>(component)];
}

std::string strip_one(std::string value, char c, bool leading) {
  if (!value.empty() && (leading ? value.front() : value.back()) == c) {
    value.erase(leading ? 0 : value.size() - 1, 1);
  }
  return value;
}

bool is_absolute_pathname(std::string_view input) {
  if (input.empty())
    return false;
  if (input[0] == '/')
    return true;
  // An escaped slash "\/" or a group opening "{/" also counts as the start of an absolute path.
  return input.size() >= 2 && (input[0] == '\\' || input[0] == '{') && input[1] == '/';
}

// "Process a URLPatternInit" for a pattern: strips the separators that a
// component may carry and takes what the init leaves out from the base URL.
UrlPatternInit process_init(const UrlPatternInit& init, const Url* base) {
  using urlpattern::escape_pattern_string;
  UrlPatternInit result;
  // A component comes from the base only if the init leaves out that component and every one
  // before it, in the order protocol, hostname, port, pathname, search, hash. Username and
  // password never come from the base. With only a pathname given, protocol, hostname and port are
  // inherited, while search and hash stay unset. Inherited text is escaped so that it matches
  // literally.
  if (base != nullptr) {
    const UrlRecord& record = base->record();
    if (!init.protocol)
      result.protocol = escape_pattern_string(record.scheme);
    if (!init.protocol && !init.hostname)
      result.hostname = escape_pattern_string(base->hostname());
    if (!init.protocol && !init.hostname && !init.port)
      result.port = base->port();
    if (!init.protocol && !init.hostname && !init.port && !init.pathname) {
      result.pathname = escape_pattern_string(base->pathname());
    }
    if (!init.protocol && !init.hostname && !init.port && !init.pathname && !init.search) {
      result.search = escape_pattern_string(record.query.value_or(""));
    }
    if (!init.protocol && !init.hostname && !init.port && !init.pathname && !init.search &&
        !init.hash) {
      result.hash = escape_pattern_string(record.fragment.value_or(""));
    }
  }
  if (init.protocol)
    result.protocol = strip_one(*init.protocol, ':', false);
  if (init.username)
    result.username = init.username;
  if (init.password)
    result.password = init.password;
  if (init.hostname)
    result.hostname = init.hostname;
  if (init.port)
    result.port = init.port;
  if (init.pathname) {
    result.pathname = init.pathname;
    // A relative pathname is joined to the base's path up to and including its last '/': base
    // "/a/b" and pathname "c" give "/a/c".
    if (base != nullptr && !base->has_opaque_path() && !is_absolute_pathname(*result.pathname)) {
      const std::string base_path = escape_pattern_string(base->pathname());
      const std::size_t slash = base_path.rfind('/');
      if (slash != std::string::npos) {
        result.pathname = base_path.substr(0, slash + 1) + *result.pathname;
      }
    }
  }
  if (init.search)
    result.search = strip_one(*init.search, '?', true);
  if (init.hash)
    result.hash = strip_one(*init.hash, '#', true);
  return result;
}

void widen_unset_path_query_fragment(UrlPatternInit& init) {
  // An unset or empty search or hash, and a pathname that is unset, empty or "/", are widened to
  // match anything.
  if (!init.pathname || init.pathname->empty() || *init.pathname == "/")
    init.pathname = "*";
  if (!init.search || init.search->empty())
    init.search = "*";
  if (!init.hash || init.hash->empty())
    init.hash = "*";
}

bool hostname_pattern_is_ipv6(std::string_view input) {
  // True for a leading '[' or for a '[' right after '{' or '\'; this chooses the IPv6 hostname
  // callback.
  if (input.size() < 2)
    return false;
  return input[0] == '[' || ((input[0] == '{' || input[0] == '\\') && input[1] == '[');
}

}  // namespace

struct UrlPatternBuilder {
  [[nodiscard]] static std::expected<UrlPatternPtr, Error> build(std::string_view text,
                                                                 const UrlPatternOptions& options) {
    auto init = urlpattern::parse_constructor(text);
    if (!init)
      return invalid(text, init.error().message);
    std::optional<Url> base;
    if (options.base_url) {
      auto parsed = parse_url(*options.base_url);
      if (!parsed) {
        return invalid(text, fmt::format("the base URL \"{}\" is not a URL: {}", *options.base_url,
                                         parsed.error().message));
      }
      base = std::move(*parsed);
    } else if (!init->protocol) {
      return invalid(text, "a pattern without a scheme needs a base URL");
    }

    UrlPatternInit processed = process_init(*init, base ? &*base : nullptr);
    if (options.any_unset_path_query_fragment)
      widen_unset_path_query_fragment(processed);
    // Whatever neither the string nor the base supplied matches anything.
    for (auto* value :
         {&processed.protocol, &processed.username, &processed.password, &processed.hostname,
          &processed.port, &processed.pathname, &processed.search, &processed.hash}) {
      if (!*value)
        *value = "*";
    }
    // A pattern port equal to the scheme's default port is replaced by the empty pattern, so
    // "https" with "443" ends up with the port "".
    if (is_special_scheme(*processed.protocol)) {
      const auto port = default_port(*processed.protocol);
      if (port && *processed.port == std::to_string(*port))
        processed.port = "";
    }

    std::shared_ptr<UrlPattern> pattern(new UrlPattern());
    pattern->text_ = std::string(text);
    std::optional<Error> error;
    // Once an error is recorded, every later call returns at once, so the first failure is the one
    // reported.
    const auto compile = [&](UrlComponent which, const std::string& input, EncodingCallback encode,
                             const PatternOptions& pattern_options) {
      if (error)
        return;
      auto compiled = urlpattern::compile_component(input, encode, pattern_options);
      if (!compiled) {
        error = invalid(text, fmt::format("the {} component \"{}\": {}", component_name(which),
                                          input, compiled.error().message))
                    .error();
        return;
      }
      pattern->components_[static_cast<std::size_t>(which)] =
          std::make_unique<const CompiledComponent>(std::move(*compiled));
    };

    using namespace urlpattern;
    compile(UrlComponent::protocol, *processed.protocol, canonicalize_protocol, kDefaultOptions);
    compile(UrlComponent::username, *processed.username, canonicalize_username, kDefaultOptions);
    compile(UrlComponent::password, *processed.password, canonicalize_password, kDefaultOptions);
    compile(UrlComponent::hostname, *processed.hostname,
            hostname_pattern_is_ipv6(*processed.hostname) ? canonicalize_ipv6_hostname
                                                          : canonicalize_hostname,
            kHostnameOptions);
    compile(UrlComponent::port, *processed.port, canonicalize_port, kDefaultOptions);
    // This check must come before the pathname is compiled, because choosing its callback reads
    // the compiled protocol in components_[0], which stays empty if that compile failed.
    if (error)
      return std::unexpected(*error);
    // A protocol pattern that can match a special scheme gets hierarchical path canonicalisation
    // with '/' as delimiter and prefix. Any other protocol gets opaque path canonicalisation with
    // no delimiter.
    if (matches_a_special_scheme(*pattern->components_[0])) {
      compile(UrlComponent::pathname, *processed.pathname, canonicalize_pathname, kPathnameOptions);
    } else {
      compile(UrlComponent::pathname, *processed.pathname, canonicalize_opaque_pathname,
              kDefaultOptions);
    }
    compile(UrlComponent::search, *processed.search, canonicalize_search, kDefaultOptions);
    compile(UrlComponent::hash, *processed.hash, canonicalize_hash, kDefaultOptions);
    if (error)
      return std::unexpected(*error);
    return pattern;
  }
};

std::expected<UrlPatternInit, Error> parse_constructor_string(std::string_view input) {
  auto init = urlpattern::parse_constructor(input);
  if (!init)
    return invalid(input, init.error().message);
  return std::move(*init);
}

std::expected<UrlPatternPtr, Error> compile_url_pattern(std::string_view constructor_string,
                                                        const UrlPatternOptions& options) {
  return UrlPatternBuilder::build(constructor_string, options);
}

UrlPattern::UrlPattern() = default;
UrlPattern::~UrlPattern() = default;

const std::string& UrlPattern::pattern_string(UrlComponent component) const {
  // Dereferences the slot without a check, relying on a successful build having filled all eight
  // slots.
  return components_[static_cast<std::size_t>(component)]->pattern_string;
}

const std::string& UrlPattern::regular_expression(UrlComponent component) const {
  return components_[static_cast<std::size_t>(component)]->regular_expression;
}

bool UrlPattern::has_regexp_groups() const {
  for (const auto& component : components_) {
    if (component->has_regexp_groups)
      return true;
  }
  return false;
}

bool UrlPattern::test(std::string_view url) const {
  const auto parsed = parse_url(url);
  // A string that does not parse as a URL matches nothing.
  return parsed && test(*parsed);
}

bool UrlPattern::test(const Url& url) const {
  // The host first, since it tells most patterns apart, then the others.
  static constexpr std::array<UrlComponent, kUrlComponentCount> kOrder = {
      UrlComponent::hostname, UrlComponent::protocol, UrlComponent::port,   UrlComponent::username,
      UrlComponent::password, UrlComponent::pathname, UrlComponent::search, UrlComponent::hash};
  const UrlRecord& record = url.record();
  // The port and the path are written out only for a component that needs them.
  std::string written;
  for (const UrlComponent part : kOrder) {
    const CompiledComponent& component = *components_[static_cast<std::size_t>(part)];
    // A component of kind any is skipped before its value is computed.
    if (component.kind == CompiledComponent::Kind::any)
      continue;
    // A missing host, query or fragment leaves the view empty, so absent and empty values are
    // matched alike.
    std::string_view value;
    switch (part) {
      case UrlComponent::protocol:
        value = record.scheme;
        break;
      case UrlComponent::username:
        value = record.username;
        break;
      case UrlComponent::password:
        value = record.password;
        break;
      case UrlComponent::hostname:
        value = record.host ? std::string_view(record.host->serialized) : std::string_view();
        break;
      case UrlComponent::port:
        // The port and the pathname share written. Each view into it is consumed by matches before
        // a later iteration overwrites it.
        if (record.port) {
          written = url.port();
          value = written;
        }
        break;
      case UrlComponent::pathname:
        written = url.pathname();
        value = written;
        break;
      case UrlComponent::search:
        value = record.query ? std::string_view(*record.query) : std::string_view();
        break;
      case UrlComponent::hash:
        value = record.fragment ? std::string_view(*record.fragment) : std::string_view();
        break;
    }
    if (!component.matches(value))
      return false;
  }
  return true;
}

}  // namespace korvane::platform
