#include "window_state/state_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <iterator>
#include <system_error>

#include "shell/json.h"
#include "unique_fd.h"
#include "window_state/atomic_file.h"

namespace korvane::window_state {
namespace {

// The file is small; it is read in one pass through a buffer of this size.
constexpr std::size_t READ_BUFFER_SIZE = 8 * 1024;

}  // namespace

std::string to_file_text(const StateMap& states) {
  if (states.empty()) {
    return "{}";
  }
  std::string text;
  text.reserve(128);
  auto out = std::back_inserter(text);
  text += "{\n";
  bool first = true;
  for (const auto& [label, state] : states) {
    if (!first) {
      text += ",\n";
    }
    first = false;
    fmt::format_to(out,
                   "  {}: {{\n"
                   "    \"width\": {},\n"
                   "    \"height\": {},\n"
                   "    \"x\": {},\n"
                   "    \"y\": {},\n"
                   "    \"prev_x\": {},\n"
                   "    \"prev_y\": {},\n"
                   "    \"maximized\": {},\n"
                   "    \"visible\": {},\n"
                   "    \"decorated\": {},\n"
                   "    \"fullscreen\": {}\n"
                   "  }}",
                   shell::json_text(label), state.width, state.height, state.x, state.y,
                   state.prev_x, state.prev_y, state.maximized, state.visible, state.decorated,
                   state.fullscreen);
  }
  text += "\n}";
  return text;
}

StateMap load_state_file(const std::filesystem::path& path) {
  // Opening a FIFO for reading would wait for a writer, and a device may
  // never end: only a regular file is read.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat file {};
  if (!fd.valid() || ::fstat(fd.get(), &file) != 0 || !S_ISREG(file.st_mode)) {
    return {};
  }
  std::string text;
  std::array<char, READ_BUFFER_SIZE> buffer;
  for (;;) {
    const ssize_t count = ::read(fd.get(), buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return {};
    }
    if (count == 0) {
      break;
    }
    text.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return parse_file_text(text).value_or(StateMap{});
}

shell::Result<void> save_state_file(const std::filesystem::path& path, const StateMap& states) {
  const std::filesystem::path dir = path.parent_path();
  if (!dir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
      return shell::fail(fmt::format("Couldn't create {}: {}", dir.string(), error.message()));
    }
  }
  return replace_file(path, to_file_text(states));
}

}  // namespace korvane::window_state
