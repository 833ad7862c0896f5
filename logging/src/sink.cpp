#include "logging/sink.h"

#include <unistd.h>

#include <cerrno>

namespace korvane::logging {

std::mutex& stderr_lock() {
  // Never destroyed: threads, and static destructors, may log while the
  // process exits.
  static auto* const lock = new std::mutex;
  return *lock;
}

void write_whole(int fd, std::string_view bytes) {
  const std::lock_guard hold(stderr_lock());
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

Sink fd_sink(int fd) {
  return [fd](std::string_view bytes) { write_whole(fd, bytes); };
}

}  // namespace korvane::logging
