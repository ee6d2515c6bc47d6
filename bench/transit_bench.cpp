// The planner: a 30-day plan for one target must take well under 50 ms, and
// an empty plan's search for the next window, a year without one, under 100 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "meridian_crossing.h"
#include "next_window.h"
#include "transit_plan.h"

namespace {

using namespace kestrane;

// As the window and kestrane-cm --transits ask for it: local readings, a
// site, altitudes for each transit.
void BM_PlanThirtyDaysWithSite(benchmark::State& state) {
    TransitPlanRequest request;
    request.from = MakeCivilTime(2026, 12, 16, 21, 30, 0);
    request.westLongitude = 290;
    request.days = 30;
    request.site = ObservingSite{51.48, -0.01};
    const Zone zone = Zone::Row(ZoneChoiceOf(Settings{}));
    for (auto _ : state) benchmark::DoNotOptimize(PlanTransits(request, zone));
}
BENCHMARK(BM_PlanThirtyDaysWithSite)->Unit(benchmark::kMillisecond);

// What an empty plan costs: Tromso's bright summer, where the next window
// comes after two months, and Mars never 80 degrees high there, a whole year
// searched in vain.
void BM_NextWindowAfterEmptyPlan(benchmark::State& state) {
    TransitPlanRequest request;
    request.from = MakeCivilTime(2026, 6, 20, 12, 0, 0);
    request.westLongitude = 290;
    request.days = 30;
    request.site = ObservingSite{69.65, 18.96};
    request.withinDegrees = 20;
    request.minimumAltitude = static_cast<double>(state.range(0));
    const Zone zone = Zone::FixedOffset(-1);
    for (auto _ : state) benchmark::DoNotOptimize(NextWindowAfterPlan(request, zone));
}
BENCHMARK(BM_NextWindowAfterEmptyPlan)->Arg(15)->Arg(80)->Unit(benchmark::kMillisecond);

// One crossing from a cold start, the planner's unit of work.
void BM_NextCrossing(benchmark::State& state) {
    TerrestrialTime from = {2461391.0, 0.0};
    for (auto _ : state) {
        from.jd2 = std::fmod(from.jd2 + 0.37, 3652.5);  // a new start each time, within ten years
        benchmark::DoNotOptimize(NextCrossing(from, 290));
    }
}
BENCHMARK(BM_NextCrossing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
