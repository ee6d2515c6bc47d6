// What one update of the picture costs on the real Qt desktop (offscreen):
// the minimized picture with the same frame, one animated tick (the
// controller's update and the new picture handed to the desktop), and the
// restored window's tick and two lines; and Mars Now open, following the
// clock: one second of it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "app_controller.h"
#include "qt_desktop.h"
#include "report_to_controller.h"

namespace {

using namespace kestrane;

// A folder of the bench's own for KESTRANE.INI.
struct ScratchFolder {
    ScratchFolder() {
        path = (std::filesystem::temp_directory_path() / "kestrane-bench-XXXXXX").string();
        if (!::mkdtemp(path.data())) std::abort();
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// The program on this version's settings: no notice, no dialog.
struct Program {
    explicit Program(const char* updateMode) {
        std::ofstream(folder.path + "/KESTRANE.INI") << "[Kestrane]\nVersionMajor=2\nVersionMinor=6\n" << updateMode;
        ReportToController(desktop, controller);
        controller.Start();
    }

    ScratchFolder folder;
    FixedClock clock{MakeCivilTime(2026, 12, 16, 21, 30, 0)};
    QtDesktop desktop;
    AppController controller{desktop, clock, SettingsFile(folder.path + "/KESTRANE.INI")};
};

void BM_ShowMinimizedSameFrame(benchmark::State& state) {
    Program program("Radio1=1\n");
    program.desktop.showMinimized();
    QCoreApplication::processEvents();
    const Shown shown = program.controller.model().shown();
    for (auto _ : state) {
        program.desktop.Publish({shown});
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShowMinimizedSameFrame);

void BM_AnimatedTickNewFrame(benchmark::State& state) {
    Program program("Radio1=0\nRadio2=1\n");  // the 1 s animation: a new picture every tick
    program.desktop.showMinimized();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        program.controller.TimerFired();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_AnimatedTickNewFrame);

void BM_RestoredTickAndLines(benchmark::State& state) {
    Program program("Radio1=1\n");
    program.desktop.window().show();  // shown restored, the lines are drawn
    program.controller.WindowRestored();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        program.controller.TimerFired();
        QCoreApplication::processEvents();  // the window paints its two lines
    }
}
BENCHMARK(BM_RestoredTickAndLines);

// Mars Now open on an observer's site: every row of the numbers shown.
struct MarsNowOpen : Program {
    MarsNowOpen() : Program("Radio1=1\nPreciseEphemeris=1\nSiteKnown=1\nSiteLatitude=3569\nSiteLongitude=13969\n") {
        desktop.OpenMarsNow();
        QCoreApplication::processEvents();
    }
    void LiveSecond() {
        clock.Advance(1);
        controller.LiveSecond();
        QCoreApplication::processEvents();  // the window lays out and paints what changed
    }
};

void BM_MarsNowLiveSecond(benchmark::State& state) {
    MarsNowOpen program;
    for (auto _ : state) program.LiveSecond();
}
BENCHMARK(BM_MarsNowLiveSecond);

// The same second as the program lives it: after a rest, with its caches
// cold, which costs it about twice as much as back to back.
void BM_MarsNowLiveSecondAfterARest(benchmark::State& state) {
    MarsNowOpen program;
    for (auto _ : state) {
        state.PauseTiming();
        ::usleep(200'000);
        state.ResumeTiming();
        program.LiveSecond();
    }
}
BENCHMARK(BM_MarsNowLiveSecondAfterARest)->Iterations(30);

}  // namespace

