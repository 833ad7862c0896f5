// A logger for tests: environment from a table, a fixed clock
// (2026-12-14T13:18:28Z) and a sink that keeps what it is given.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "logging/logger.h"

namespace korvane::logging::testing {

inline constexpr std::time_t kFixedTime = 1797254308;

struct Captured {
  std::mutex lock;
  std::vector<std::string> writes;

  std::string all() {
    const std::lock_guard hold(lock);
    std::string joined;
    for (const auto& write : writes) {
      joined += write;
    }
    return joined;
  }
};

using EnvTable = std::map<std::string, std::string>;

inline Environment table_environment(EnvTable table) {
  return [table = std::move(table)](const char* name) -> std::optional<std::string> {
    const auto found = table.find(name);
    if (found == table.end()) {
      return std::nullopt;
    }
    return found->second;
  };
}

inline Sink capturing_sink(const std::shared_ptr<Captured>& captured) {
  return [captured](std::string_view bytes) {
    const std::lock_guard hold(captured->lock);
    captured->writes.emplace_back(bytes);
  };
}

inline Logger test_logger(const EnvTable& env, const std::shared_ptr<Captured>& captured,
                          bool stderr_is_terminal = false) {
  return build_logger("info", LoggerSetup{table_environment(env), stderr_is_terminal,
                                          [] { return kFixedTime; }, capturing_sink(captured)});
}

}  // namespace korvane::logging::testing
