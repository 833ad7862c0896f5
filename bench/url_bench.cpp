// What parsing and serialising a URL costs: the home address, a page address
// with a query, a relative reference against a base, and an internationalised
// host that goes through UTS #46.
#include <benchmark/benchmark.h>

#include <string_view>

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

}  // namespace
}  // namespace korvane::platform
