// The end of a context build that cannot go on: a report on standard error
// that names the place the build was asked for, then an abort.
#pragma once

#include <source_location>
#include <string_view>

namespace korvane::context {

[[noreturn]] void build_fault(const std::source_location& where, std::string_view error);

}  // namespace korvane::context
