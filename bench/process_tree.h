// What a process and all its descendants use, read from /proc: memory
// (PSS and USS from smaps_rollup) and CPU time.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace korvane::bench {

struct ProcessUse {
  pid_t pid = 0;
  std::string name;  // the kernel's short name (comm)
  long pss_kib = 0;
  long uss_kib = 0;    // private clean and dirty pages
  long rss_kib = 0;    // resident, shared or not
  long dirty_kib = 0;  // private dirty pages alone
  // User and system time of the process and of its children it has
  // reaped, in milliseconds.
  double cpu_ms = 0;
};

// `root` first, then its descendants in the order /proc lists them.
std::vector<ProcessUse> process_tree(pid_t root);

// The CPU time the process's main thread has had, in milliseconds, from the
// scheduler's nanosecond count.
double main_thread_cpu_ms(pid_t pid);

// Sends `signal` to every process of the tree, descendants first.
void signal_tree(pid_t root, int signal);

}  // namespace korvane::bench
