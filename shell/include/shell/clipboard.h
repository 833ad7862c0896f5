// The clipboard facility, "clipboard-manager": plain-text write and read, for
// the program and, through the page bridge, for pages ("write_text" takes
// {"text": …}, "read_text" answers the text).
#pragma once

#include <string>
#include <string_view>

#include "shell/app.h"
#include "shell/error.h"
#include "shell/facility.h"

namespace korvane::shell::clipboard {

Facility facility();

[[nodiscard]] Result<void> write_text(App& app, std::string_view text);
[[nodiscard]] Result<std::string> read_text(const App& app);

}  // namespace korvane::shell::clipboard
