// The state file's text and its reading and writing.
//
// The text is pretty-printed JSON: an object keyed by window label whose
// values hold the ten fields of `WindowState` in their fixed order, with an
// indentation unit of two spaces and no final line feed ("{}" when empty).
// Reading is strict: any fault in the text loses the whole map.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/error.h"
#include "window_state/window_state.h"

namespace korvane::window_state {

// The file's text for `states`.
std::string to_file_text(const StateMap& states);

// The map that `text` holds, or nothing when it is not a valid state file.
// Each entry is an object with all ten fields (other keys are ignored, a
// repeated field is a fault) or an array of the ten values in field order.
std::optional<StateMap> parse_file_text(std::string_view text);

// The map in the file at `path`; empty when the file is missing,
// unreadable, not a regular file (a FIFO, a device) or not valid.
StateMap load_state_file(const std::filesystem::path& path);

// Writes `states` to `path`, creating its missing parent directories. The
// new text replaces the old file only once it is whole on disk: on failure
// the previous file stays as it was. The error is a text for the user.
[[nodiscard]] shell::Result<void> save_state_file(const std::filesystem::path& path,
                                                  const StateMap& states);

}  // namespace korvane::window_state
