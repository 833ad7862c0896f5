// Readable test output for the records of this module.
#pragma once

#include <ostream>

#include "window_state/state_file.h"

namespace korvane::window_state {

inline void PrintTo(const WindowState& state, std::ostream* out) {
  *out << to_file_text({{"", state}});
}

}  // namespace korvane::window_state
