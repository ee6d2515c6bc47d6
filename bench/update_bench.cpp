// The update path runs once a second all day; these keep it honest.
#include <benchmark/benchmark.h>

#include <string_view>

#include "meridian_model.h"
#include "title_template.h"

namespace {

using namespace kestrane;

constexpr std::string_view FullTemplate = "~W ~D~o ~m ~y ~2 ~C ~n ~T~1~a";

// A model after its first update, and the clock it reads.
struct Prepared {
    FixedClock clock{MakeCivilTime(2026, 12, 16, 21, 30, 0)};
    MeridianModel model;

    explicit Prepared(std::string_view titleTemplate) {
        Settings settings;
        settings.iconTitle = titleTemplate;
        model.TakeSettings(settings, clock.Now());
        model.Tick(clock.Now());
    }
};

void TickWith(benchmark::State& state, std::string_view titleTemplate) {
    Prepared p(titleTemplate);
    for (auto _ : state) {
        p.clock.Advance(1);
        p.model.Tick(p.clock.Now());
        benchmark::DoNotOptimize(p.model.shown());
    }
}

void BM_Tick(benchmark::State& state) { TickWith(state, FullTemplate); }
BENCHMARK(BM_Tick);

void BM_TickDefaultTitle(benchmark::State& state) { TickWith(state, DefaultTitleTemplate); }
BENCHMARK(BM_TickDefaultTitle);

void BM_ExpandTitle(benchmark::State& state) {
    const Prepared p(FullTemplate);
    const MeridianReading& r = p.model.reading();
    TitleFacts facts{p.model.dateTexts(), r.meridian.centralMeridian, r.time.hour, r.time.minute,
                     ReadTransit(r.minutesToTransit, r.time.hour, r.time.minute)};
    for (auto _ : state) {
        facts.centralMeridian += 0.001;  // a new caption every time
        benchmark::DoNotOptimize(ExpandTitle(FullTemplate, facts));
    }
}
BENCHMARK(BM_ExpandTitle);

}  // namespace

BENCHMARK_MAIN();
