#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "logging/log.h"

namespace korvane::logging {

std::atomic<LogLevel> MAX_LOG_LEVEL{LogLevel::Off};

void init_logger(std::string_view) { MAX_LOG_LEVEL.store(LogLevel::Info); }

void log_record(LogLevel level, std::string_view target, fmt::string_view format,
                fmt::format_args args) {
  static constexpr std::string_view names[] = {"OFF", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"};
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::string line = fmt::format("[{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z {:<5} {}] ",
                                 utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                 utc.tm_min, utc.tm_sec, names[static_cast<int>(level)], target);
  line += fmt::vformat(format, args);
  line += '\n';
  [[maybe_unused]] auto written = ::write(2, line.data(), line.size());
}

void fatal(std::string_view report) {
  std::string line(report);
  line += '\n';
  [[maybe_unused]] auto written = ::write(2, line.data(), line.size());
  std::abort();
}

}  // namespace korvane::logging
