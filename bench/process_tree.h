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
  long dirty_kib = 0;  // private dirty pages alone
  // User and system time of the process and of its children it has
  // reaped, in milliseconds.
  double cpu_ms = 0;
};

// `root` first, then its descendants in the order /proc lists them.
std::vector<ProcessUse> process_tree(pid_t root);

// Sends `signal` to every process of the tree, descendants first.
void signal_tree(pid_t root, int signal);

}  // namespace korvane::bench
