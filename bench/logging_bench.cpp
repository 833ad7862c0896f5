// What a log call costs: a disabled level at the call site, the filter's
// enabled test, and whole lines formatted and written to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "logging/log.h"
#include "logging/logger.h"

namespace korvane::logging {
namespace {

Logger null_logger(const char* filter, int fd) {
  return build_logger(filter, LoggerSetup{[](const char*) { return std::optional<std::string>(); },
                                          false, system_time, fd_sink(fd)});
}

void DisabledCallSite(benchmark::State& state) {
  MAX_LOG_LEVEL.store(LogLevel::Info);
  const std::string url = "https://www.youtube.com/watch?v=dQw4w9WgXcQ";
  for (auto _ : state) {
    KV_LOG_DEBUG("korvane::handlers::navigation", "Navigating to {}", url);
    benchmark::ClobberMemory();
  }
  MAX_LOG_LEVEL.store(LogLevel::Off);
}
BENCHMARK(DisabledCallSite);

void EnabledTest(benchmark::State& state) {
  const auto filter =
      parse_filter(
          "warn,korvane=info,korvane::handlers=debug,korvane::handlers::view=trace,webkit=off")
          .filter;
  for (auto _ : state) {
    benchmark::DoNotOptimize(enabled(filter, LogLevel::Debug, "korvane::handlers::navigation"));
  }
}
BENCHMARK(EnabledTest);

void LineToDevNull(benchmark::State& state) {
  const int fd = ::open("/dev/null", O_WRONLY);
  const auto logger = null_logger(state.range(0) != 0 ? "info/Failed" : "info", fd);
  const std::string error = "the window is gone";
  for (auto _ : state) {
    logger.log(LogLevel::Error, "korvane::handlers::view", "Failed to toggle fullscreen: {}",
               fmt::make_format_args(error));
  }
  ::close(fd);
}
BENCHMARK(LineToDevNull)->ArgName("pattern")->Arg(0)->Arg(1);

}  // namespace
}  // namespace korvane::logging
