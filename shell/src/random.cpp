#include "random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace korvane::shell::detail {

Result<void> fill_random(std::span<std::byte> out) {
  while (!out.empty()) {
    const ssize_t got = getrandom(out.data(), out.size(), 0);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return fail(std::strerror(errno));
    }
    out = out.subspan(static_cast<std::size_t>(got));
  }
  return {};
}

}  // namespace korvane::shell::detail
