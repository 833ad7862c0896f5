// The application context: building the whole record (done once at start,
// while the main thread waits), serving the embedded page, and one access
// check of the page bridge, allowed and refused.

#include <benchmark/benchmark.h>

#include "context/app_context.h"

namespace {

using korvane::context::AppContext;

void BM_BuildAppContext(benchmark::State& state) {
  for (auto _ : state) {
    AppContext context;
    korvane::context::build_app_context(context);
    benchmark::DoNotOptimize(context.authority.allowed_commands.size());
  }
}
BENCHMARK(BM_BuildAppContext)->Unit(benchmark::kMillisecond);

void BM_LookupIndexPage(benchmark::State& state) {
  const AppContext context = korvane::context::run_context_build();
  for (auto _ : state) {
    auto page = context.assets->lookup("/index.html");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_LookupIndexPage);

void match_fullscreen(benchmark::State& state, std::string_view address) {
  const AppContext context = korvane::context::run_context_build();
  const korvane::context::CallSite call{
      .local = false, .address = address, .window_label = "main", .webview_label = "main"};
  for (auto _ : state) {
    auto kept = korvane::context::matching_grants(context.authority.allowed_commands,
                                                  "plugin:window|is_fullscreen", call);
    benchmark::DoNotOptimize(kept);
  }
}

void BM_MatchFullscreenFromHomeHost(benchmark::State& state) {
  match_fullscreen(state, "https://www.youtube.com/watch?v=abc");
}
BENCHMARK(BM_MatchFullscreenFromHomeHost);

void BM_RefusedCall(benchmark::State& state) {
  match_fullscreen(state, "https://example.com/");
}
BENCHMARK(BM_RefusedCall);

}  // namespace
