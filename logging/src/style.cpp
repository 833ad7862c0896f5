#include "logging/style.h"

namespace korvane::logging {

LogStyle parse_style(const std::optional<std::string>& value) {
  if (value == "always") {
    return LogStyle::Always;
  }
  if (value == "never") {
    return LogStyle::Never;
  }
  return LogStyle::Auto;
}

LogStyle resolve_auto_style(const Environment& environment, bool stderr_is_terminal) {
  const auto set_and_not_empty = [&](const char* name) {
    const auto value = environment(name);
    return value && !value->empty();
  };
  if (set_and_not_empty("NO_COLOR")) {
    return LogStyle::Never;
  }
  if (set_and_not_empty("CLICOLOR_FORCE")) {
    return LogStyle::Always;
  }
  const auto clicolor = environment("CLICOLOR");
  if (clicolor == "0" || !stderr_is_terminal) {
    return LogStyle::Never;
  }
  const auto term = environment("TERM");
  if (clicolor || (term && *term != "dumb") || environment("CI")) {
    return LogStyle::Always;
  }
  return LogStyle::Never;
}

}  // namespace korvane::logging
