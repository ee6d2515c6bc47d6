// A whole apparition, conjunction to conjunction, with a site's nights and
// their longitude bands: under 100 ms. Without a site, the events and days alone.
#include <benchmark/benchmark.h>

#include "apparition.h"

namespace {

using namespace kestrane;

void BM_ApparitionWithSite(benchmark::State& state) {
    const Instant date = *InstantFromUtc({2027, 2, 19, 0, 0, 0.0});
    const ApparitionSite tokyo{{35.68, 139.69}, Zone::FixedOffset(-9)};
    for (auto _ : state) benchmark::DoNotOptimize(ApparitionNearest(date, tokyo, {}));
}
BENCHMARK(BM_ApparitionWithSite)->Unit(benchmark::kMillisecond);

void BM_ApparitionWithoutSite(benchmark::State& state) {
    const Instant date = *InstantFromUtc({2027, 2, 19, 0, 0, 0.0});
    for (auto _ : state) benchmark::DoNotOptimize(ApparitionNearest(date, std::nullopt, {}));
}
BENCHMARK(BM_ApparitionWithoutSite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
