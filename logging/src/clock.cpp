#include "logging/clock.h"

#include <chrono>

namespace korvane::logging {

std::time_t system_time() {
  return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

}  // namespace korvane::logging
