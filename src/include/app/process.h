// What the process does before `app_main`, and the one thread of its own
// that the program starts.
//
//   prepare_process();
//   auto result = run_on_thread<int>("worker", 8 << 20, [] { return 42; });
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/error.h"

namespace korvane {

// Opens "/dev/null" in place of each of the standard descriptors 0, 1 and 2
// that is closed and ignores SIGPIPE. The calling (main) thread keeps its
// name: on Linux that name is the process's own, as ps, top and pkill show it.
void prepare_process();

// The name as the operating system keeps it: Linux stores at most 15 bytes
// of a thread's name.
std::string os_thread_name(std::string_view name);

namespace detail {

// Starts `entry(argument)` on a new thread with the given name and stack
// size and waits for it to end; the error is the reason the thread could
// not be created, as the system words it ("Invalid argument (os error 22)").
[[nodiscard]] shell::Result<void> run_thread(std::string_view name, std::size_t stack_size,
                                             void (*entry)(void*), void* argument);

}  // namespace detail

// Runs `work` on a thread of its own and returns its result through the join.
template <typename T, typename Work>
[[nodiscard]] shell::Result<T> run_on_thread(std::string_view name, std::size_t stack_size,
                                             Work work) {
  struct Job {
    Work work;
    std::optional<T> result;
  } job{std::move(work), std::nullopt};
  auto entry = [](void* argument) {
    Job& job = *static_cast<Job*>(argument);
    job.result.emplace(job.work());
  };
  if (auto started = detail::run_thread(name, stack_size, entry, &job); !started) {
    return std::unexpected(started.error());
  }
  return std::move(*job.result);
}

}  // namespace korvane
