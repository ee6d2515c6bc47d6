// The update path runs once a second all day; these keep it honest.
#include <benchmark/benchmark.h>

#include <cstring>

#include "calendar_fields.h"
#include "clock_source.h"
#include "ephemeris_state.h"
#include "settings_file.h"
#include "settings_record.h"
#include "title_template.h"
#include "update_cycle.h"

namespace {

constexpr char FullTemplate[] = "~W ~D~o ~m ~y ~2 ~C ~n ~T~1~a";

void Prepare(const char* templ) {
    SetWallClock(2026, 12, 16, 21, 30, 0);
    SetSettingsFilePath("/nonexistent/KESTRANE.INI");
    LoadSettings();
    std::strcpy(Settings.IconTitle, templ);
    ScanTitleTemplate();
    FillCalendarFields();
    UpdateTick();
}

void BM_UpdateTick(benchmark::State& state) {
    Prepare(FullTemplate);
    for (auto _ : state) {
        AdvanceWallClock(1);
        UpdateTick();
        benchmark::DoNotOptimize(CurrentTitle);
    }
}
BENCHMARK(BM_UpdateTick);

void BM_UpdateTickDefaultTitle(benchmark::State& state) {
    Prepare("Mars C.M.=~C");
    for (auto _ : state) {
        AdvanceWallClock(1);
        UpdateTick();
        benchmark::DoNotOptimize(CurrentTitle);
    }
}
BENCHMARK(BM_UpdateTickDefaultTitle);

void BM_RefreshTitle(benchmark::State& state) {
    Prepare(FullTemplate);
    for (auto _ : state) {
        EphemerisState.CentralMeridian += 0.001;  // a new title every time
        RefreshTitle();
        benchmark::DoNotOptimize(CurrentTitle);
    }
}
BENCHMARK(BM_RefreshTitle);

}  // namespace

BENCHMARK_MAIN();
