// The logger's time source, injectable so that tests see a fixed time.
#pragma once

#include <ctime>
#include <functional>

namespace korvane::logging {

// The current time, in whole seconds since the epoch.
using Clock = std::function<std::time_t()>;

// The system clock.
std::time_t system_time();

}  // namespace korvane::logging
