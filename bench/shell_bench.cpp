// The shell's per-call costs: one page-bridge call through the whole
// handling (allowed and refused), and serving the placeholder page.
#include <benchmark/benchmark.h>

#include "context/app_context.h"
#include "shell/assets.h"
#include "shell/builder.h"
#include "shell/headless.h"
#include "shell/window.h"

namespace {

using namespace korvane;

struct Running {
  std::unique_ptr<shell::headless::Session> session;

  Running() {
    shell::Builder builder;
    session = std::move(*shell::headless::start(std::move(builder), context::run_context_build()));
    auto url = platform::parse_url("https://www.youtube.com");
    (void)shell::WindowBuilder(session->app(), "main", shell::RemoteUrl{*url}).build();
  }
};

void call(benchmark::State& state, std::string_view address, std::string_view command) {
  Running running;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        shell::headless::invoke(running.session->app(), address, "main", "main", command));
  }
}

void BM_AllowedFullscreenQuery(benchmark::State& state) {
  call(state, "https://www.youtube.com/watch?v=abc", "plugin:window|is_fullscreen");
}
BENCHMARK(BM_AllowedFullscreenQuery);

void BM_RefusedCall(benchmark::State& state) {
  call(state, "https://example.com/", "plugin:window|is_fullscreen");
}
BENCHMARK(BM_RefusedCall);

void BM_ServePlaceholderPage(benchmark::State& state) {
  const auto context = context::run_context_build();
  for (auto _ : state)
    benchmark::DoNotOptimize(shell::serve_asset(context, "/"));
}
BENCHMARK(BM_ServePlaceholderPage);

}  // namespace
