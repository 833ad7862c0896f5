// Links that ask for a new window (target="_blank", window.open) open in the
// desktop's web browser instead: only web addresses, and only on a click.
#pragma once

#include <string>
#include <string_view>

#include "shell/error.h"

namespace korvane::shell::gtk {

// The address to hand to the default web browser for a page's request of a
// new window for `uri`, or why the request is refused: `uri` must be an
// http or https URL, and the request must come from a user gesture.
[[nodiscard]] Result<std::string> browser_address_for(std::string_view uri, bool user_gesture);

}  // namespace korvane::shell::gtk
