// Test support: runs a program in a child process with a given environment
// and collects what it wrote and how it ended.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane::app_test {

struct ChildResult {
  std::string out;
  std::string err;
  std::optional<int> exit_status;  // when it exited
  std::optional<int> signal;       // when a signal ended it
};

// `environment` replaces the child's environment; entries whose value is
// absent are left out.
ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::optional<std::string>>& environment);

}  // namespace korvane::app_test
