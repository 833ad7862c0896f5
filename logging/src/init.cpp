#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "logging/log.h"
#include "logging/logger.h"

namespace korvane::logging {

std::atomic<LogLevel> MAX_LOG_LEVEL{LogLevel::Off};

namespace {

// Set once by init_logger and never freed: the logger lives until the
// process ends, and threads may log while it exits.
std::atomic<const Logger*> installed_logger{nullptr};

}  // namespace

void init_logger(std::string_view default_filter) {
  if (installed_logger.load(std::memory_order_acquire) != nullptr) {
    fatal("init_logger: a logger is already installed");
  }
  const auto* logger = new Logger(build_logger(
      default_filter, LoggerSetup{process_environment, ::isatty(2) == 1, system_time, fd_sink(2)}));
  installed_logger.store(logger, std::memory_order_release);
  MAX_LOG_LEVEL.store(max_level(logger->filter), std::memory_order_relaxed);
}

void log_record(LogLevel level, std::string_view target, fmt::string_view format,
                fmt::format_args args) noexcept {
  if (const auto* logger = installed_logger.load(std::memory_order_acquire)) {
    logger->log(level, target, format, args);
  }
}

void fatal(std::string_view report) {
  std::string line(report);
  line += '\n';
  // Do not wait for a writer that may never finish; abort regardless.
  const bool locked = stderr_lock().try_lock();
  [[maybe_unused]] const auto written = ::write(2, line.data(), line.size());
  if (locked) {
    stderr_lock().unlock();
  }
  std::abort();
}

}  // namespace korvane::logging
