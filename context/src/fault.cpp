#include "fault.h"

#include <fmt/format.h>

#include "logging/log.h"

namespace korvane::context {

void build_fault(const std::source_location& where, std::string_view error) {
  logging::fatal(fmt::format("the application context generated at {}:{}:{} cannot be built: {}",
                             where.file_name(), where.line(), where.column(), error));
}

}  // namespace korvane::context
