// Random bytes from the kernel, for the page-bridge key and the page nonces.
#pragma once

#include <cstddef>
#include <span>

#include "shell/error.h"

namespace korvane::shell::detail {

// Fills `out` completely, waiting for the kernel's pool to be ready; the
// error carries the system's text.
[[nodiscard]] Result<void> fill_random(std::span<std::byte> out);

}  // namespace korvane::shell::detail
