// What parsing and serialising a URL costs: the home address, a page address
// with a query, a relative reference against a base, an internationalised
// host that goes through UTS #46, and the 10,000 addresses of the corpus
// that bench/run-micro also gives node's URL.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/url.h"

namespace korvane::platform {
namespace {

void ParseAndSerialize(benchmark::State& state, std::string_view input) {
  for (auto _ : state) {
    auto url = parse_url(input);
    benchmark::DoNotOptimize(url);
    benchmark::DoNotOptimize(url->href());
  }
}
BENCHMARK_CAPTURE(ParseAndSerialize, home, std::string_view("https://www.youtube.com"));
BENCHMARK_CAPTURE(ParseAndSerialize, watch_page,
                  std::string_view("https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s#comments"));
BENCHMARK_CAPTURE(ParseAndSerialize, unicode_host,
                  std::string_view("https://b\xc3\xbc\x63her.example/stra\xc3\x9f\x65"));

void ParseRelative(benchmark::State& state) {
  const Url base = parse_url("https://www.youtube.com/feed/subscriptions").value();
  for (auto _ : state) {
    auto url = parse_url("../results?search_query=a+b", base);
    benchmark::DoNotOptimize(url);
  }
}
BENCHMARK(ParseRelative);

// Each line of the corpus parsed and serialised; items are URLs.
void ParseCorpus(benchmark::State& state) {
  std::ifstream file(KORVANE_URL_CORPUS);
  std::vector<std::string> inputs;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty())
      inputs.push_back(line);
  }
  if (inputs.empty()) {
    state.SkipWithError("cannot read the corpus " KORVANE_URL_CORPUS);
    return;
  }
  for (auto _ : state) {
    for (const std::string& input : inputs) {
      auto url = parse_url(input);
      if (url)
        benchmark::DoNotOptimize(url->href());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
}
BENCHMARK(ParseCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::platform
