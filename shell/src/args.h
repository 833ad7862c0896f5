// Reading the arguments of a page-bridge command without exceptions. A value
// that is missing or of the wrong kind refuses the call with "invalid args
// for command <command>: <reason>", the reason worded the way the JSON
// library words the same fault, which is what pages have always been told.
//
//   auto on = arg_value<bool>(call, call.args, "value");
//   if (!on)
//     return std::unexpected(on.error());
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "shell/error.h"
#include "shell/facility.h"

namespace korvane::shell::detail {

// The refusal of `call` for `reason`.
[[nodiscard]] Error invalid_args(const Invocation& call, std::string_view reason);

// `object[key]`; refused when `object` is not an object or has no `key`.
[[nodiscard]] Result<const nlohmann::json*> arg_member(const Invocation& call,
                                                       const nlohmann::json& object,
                                                       std::string_view key);

// A number read as a 32-bit integer: an integer keeps its low 32 bits, a
// fraction is cut off first, and a number beyond 64 bits gives 0.
template <typename Integer>
[[nodiscard]] Integer integer_of(const nlohmann::json& number) {
  if (const auto* fraction = number.get_ptr<const nlohmann::json::number_float_t*>()) {
    const bool fits = *fraction > -0x1p63 && *fraction < 0x1p63;
    return fits ? static_cast<Integer>(static_cast<std::int64_t>(*fraction)) : Integer{0};
  }
  if (const auto* negative = number.get_ptr<const nlohmann::json::number_integer_t*>())
    return static_cast<Integer>(*negative);
  return static_cast<Integer>(*number.get_ptr<const nlohmann::json::number_unsigned_t*>());
}

// `value` as a T: a bool, a string, a double (from any number), a 32-bit
// integer (from any number or a bool).
template <typename T>
[[nodiscard]] Result<T> arg_as(const Invocation& call, const nlohmann::json& value) {
  const auto wrong_kind = [&](std::string_view expected) {
    return std::unexpected(
        invalid_args(call, std::string("[json.exception.type_error.302] type must be ") +
                               std::string(expected) + ", but is " + value.type_name()));
  };
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean())
      return wrong_kind("boolean");
    return *value.get_ptr<const nlohmann::json::boolean_t*>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string())
      return wrong_kind("string");
    return *value.get_ptr<const nlohmann::json::string_t*>();
  } else if constexpr (std::is_same_v<T, double>) {
    if (!value.is_number())
      return wrong_kind("number");
    if (const auto* fraction = value.get_ptr<const nlohmann::json::number_float_t*>())
      return *fraction;
    if (const auto* negative = value.get_ptr<const nlohmann::json::number_integer_t*>())
      return static_cast<double>(*negative);
    return static_cast<double>(*value.get_ptr<const nlohmann::json::number_unsigned_t*>());
  } else {
    static_assert(std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int32_t>);
    if (const auto* flag = value.get_ptr<const nlohmann::json::boolean_t*>())
      return static_cast<T>(*flag);
    if (!value.is_number())
      return wrong_kind("number");
    return integer_of<T>(value);
  }
}

// `object[key]` as a T.
template <typename T>
[[nodiscard]] Result<T> arg_value(const Invocation& call, const nlohmann::json& object,
                                  std::string_view key) {
  const auto member = arg_member(call, object, key);
  if (!member)
    return std::unexpected(member.error());
  return arg_as<T>(call, **member);
}

}  // namespace korvane::shell::detail
