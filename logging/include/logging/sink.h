// Where finished log lines go, and the process-wide standard-error lock that
// keeps lines from different threads apart.
#pragma once

#include <functional>
#include <mutex>
#include <string_view>

namespace korvane::logging {

// Takes one finished line (or warning) and writes it whole.
using Sink = std::function<void(std::string_view bytes)>;

// The lock every writer to standard error holds for one whole line.
std::mutex& stderr_lock();

// Writes all of `bytes` to `fd` under stderr_lock(), resuming after partial
// writes and interruptions. Errors are ignored.
void write_whole(int fd, std::string_view bytes);

// A sink that writes to `fd` with write_whole; fd 2 in production.
Sink fd_sink(int fd);

}  // namespace korvane::logging
