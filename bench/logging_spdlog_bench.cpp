// One log line, ours against spdlog's: the same line shape (UTC time stamp in
// whole seconds, level in a field of 5, target, message), no colour, each
// line handed whole to one write(2) on /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>

#include "logging/logger.h"

namespace {

constexpr const char* TARGET = "korvane::handlers::view";

struct DevNull {
  int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  DevNull() = default;
  DevNull(const DevNull&) = delete;
  DevNull& operator=(const DevNull&) = delete;
  ~DevNull() { ::close(fd); }
};

void Korvane(benchmark::State& state) {
  const DevNull out;
  namespace logging = korvane::logging;
  const auto logger = logging::build_logger(
      "info", logging::LoggerSetup{[](const char*) { return std::optional<std::string>(); }, false,
                                   logging::system_time, logging::fd_sink(out.fd)});
  const std::string error = "the window is gone";
  for (auto _ : state) {
    logger.log(logging::LogLevel::Error, TARGET, "Failed to toggle fullscreen: {}",
               fmt::make_format_args(error));
  }
}
BENCHMARK(Korvane);

// Writes each formatted line with one write(2), as our sink does.
class FdSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit FdSink(int fd) : fd_(fd) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
      const ssize_t written = ::write(fd_, data, left);
      if (written <= 0)
        return;
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }
  void flush_() override {}

 private:
  int fd_;
};

void Spdlog(benchmark::State& state) {
  const DevNull out;
  spdlog::logger logger(TARGET, std::make_shared<FdSink>(out.fd));
  logger.set_formatter(std::make_unique<spdlog::pattern_formatter>(
      "[%Y-%m-%dT%H:%M:%SZ %-5!l %n] %v", spdlog::pattern_time_type::utc));
  logger.set_level(spdlog::level::info);
  const std::string error = "the window is gone";
  for (auto _ : state) {
    logger.error("Failed to toggle fullscreen: {}", error);
  }
}
BENCHMARK(Spdlog);

}  // namespace
