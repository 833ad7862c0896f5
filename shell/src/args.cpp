/*
 * Builds the refusals that argument readers return, and looks up one member of a JSON object
 * without throwing. Each fault is worded like the JSON library's own exception text.
 */
#include "args.h"

#include <fmt/format.h>

namespace korvane::shell::detail {

Error invalid_args(const Invocation& call, std::string_view reason) {
  return Error(fmt::format("invalid args for command {}: {}", call.command, reason));
}

Result<const nlohmann::json*> arg_member(const Invocation& call, const nlohmann::json& object,
                                         std::string_view key) {
  if (!object.is_object()) {
    return std::unexpected(
        invalid_args(call, fmt::format("[json.exception.type_error.304] cannot use at() with {}",
                                       object.type_name())));
  }
  // The returned pointer points into object, so it is valid only while that JSON value lives
  // unchanged.
  const auto member = object.find(key);
  if (member == object.end()) {
    return std::unexpected(invalid_args(
        call, fmt::format("[json.exception.out_of_range.403] key '{}' not found", key)));
  }
  return &*member;
}

}  // namespace korvane::shell::detail
