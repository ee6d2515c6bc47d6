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

    explicit Prepared(std::string_view titleTemplate, bool modern = false) {
        Settings settings;
        settings.iconTitle = titleTemplate;
        settings.systemTimeZone = modern ? 1 : 0;
        settings.preciseEphemeris = modern ? 1 : 0;
        model.TakeSettings(settings, clock.Now());
        model.Tick(clock.Now());
    }
};

void TickWith(benchmark::State& state, std::string_view titleTemplate, bool modern = false) {
    Prepared p(titleTemplate, modern);
    for (auto _ : state) {
        p.clock.Advance(1);
        CivilTime now = p.clock.Now();
        // As the computer's clock reads it: with its offset from UTC.
        if (modern) now.utcOffsetSeconds = -5 * 3600;
        p.model.Tick(now);
        benchmark::DoNotOptimize(p.model.shown());
    }
}

void BM_Tick(benchmark::State& state) { TickWith(state, FullTemplate); }
BENCHMARK(BM_Tick);

void BM_TickDefaultTitle(benchmark::State& state) { TickWith(state, DefaultTitleTemplate); }
BENCHMARK(BM_TickDefaultTitle);

// The computer's zone and the precise ephemeris, as a first run sets them.
void BM_TickPrecise(benchmark::State& state) { TickWith(state, DefaultTitleTemplate, true); }
BENCHMARK(BM_TickPrecise);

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
