// JSON text as the shell and its facilities write it: compact, and with each
// ill-formed UTF-8 sequence of a string written as U+FFFD rather than refused.
//
//   json_text("main")                        // "\"main\""
//   json_text({{"ok", true}, {"value", 42}})  // {"ok":true,"value":42}
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace korvane::shell {

inline std::string json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace korvane::shell
