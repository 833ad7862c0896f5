#include "process_tree.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace korvane::bench {

namespace {

struct Stat {
  pid_t parent = 0;
  std::string name;
  double cpu_ms = 0;
};

// Fields of /proc/<pid>/stat: the name in parentheses (which may hold
// spaces), then the state, the parent and further numbers; utime, stime,
// cutime and cstime are fields 14 to 17.
bool read_stat(pid_t pid, Stat& stat) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto open = text.find('(');
  const auto close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos)
    return false;
  stat.name = text.substr(open + 1, close - open - 1);
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  long ticks = 0;
  for (int index = 3; rest >> field && index <= 17; ++index) {
    if (index == 4)
      stat.parent = static_cast<pid_t>(std::stol(field));
    if (index >= 14)
      ticks += std::stol(field);
  }
  stat.cpu_ms = 1000.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return true;
}

void read_memory(ProcessUse& use) {
  std::ifstream file("/proc/" + std::to_string(use.pid) + "/smaps_rollup");
  std::string key;
  long kib = 0;
  std::string unit;
  while (file >> key) {
    if (key.ends_with(':')) {
      file >> kib >> unit;
      if (key == "Rss:")
        use.rss_kib = kib;
      else if (key == "Pss:")
        use.pss_kib = kib;
      else if (key == "Private_Clean:")
        use.uss_kib += kib;
      else if (key == "Private_Dirty:") {
        use.uss_kib += kib;
        use.dirty_kib += kib;
      }
    } else {
      std::getline(file, unit);  // the header line of the mapping
    }
  }
}

std::map<pid_t, Stat> all_processes() {
  std::map<pid_t, Stat> processes;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    pid_t pid = 0;
    if (std::from_chars(name.data(), name.data() + name.size(), pid).ec != std::errc())
      continue;
    Stat stat;
    if (read_stat(pid, stat))
      processes.emplace(pid, std::move(stat));
  }
  return processes;
}

std::vector<pid_t> tree_pids(pid_t root) {
  const auto processes = all_processes();
  std::vector<pid_t> tree{root};
  // Each pass adds the children of what is already in; parents need not
  // come before their children in the listing.
  for (std::size_t size = 0; size != tree.size();) {
    size = tree.size();
    for (const auto& [pid, stat] : processes) {
      if (std::find(tree.begin(), tree.end(), pid) == tree.end() &&
          std::find(tree.begin(), tree.end(), stat.parent) != tree.end()) {
        tree.push_back(pid);
      }
    }
  }
  return tree;
}

}  // namespace

std::vector<ProcessUse> process_tree(pid_t root) {
  std::vector<ProcessUse> tree;
  for (const pid_t pid : tree_pids(root)) {
    Stat stat;
    if (!read_stat(pid, stat))
      continue;
    ProcessUse use{pid, stat.name, 0, 0, 0, 0, stat.cpu_ms};
    read_memory(use);
    tree.push_back(std::move(use));
  }
  return tree;
}

double main_thread_cpu_ms(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  file >> nanoseconds;
  return nanoseconds / 1e6;
}

void signal_tree(pid_t root, int signal) {
  const auto pids = tree_pids(root);
  for (auto pid = pids.rbegin(); pid != pids.rend(); ++pid)
    kill(*pid, signal);
}

}  // namespace korvane::bench
