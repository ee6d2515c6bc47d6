// What one update of the picture costs on the real Qt desktop (offscreen):
// the minimized picture with the same frame, one animated tick (the
// controller's update and the new picture handed to the desktop), and the
// restored window's tick and two lines; and Mars Now open, following the
// clock: one second of it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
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

void BM_MarsNowLiveSecond(benchmark::State& state) {
    // Tokyo as the site: the numbers panel shows every row, as an observer's does.
    Program program("Radio1=1\nPreciseEphemeris=1\nSiteKnown=1\nSiteLatitude=3569\nSiteLongitude=13969\n");
    program.desktop.OpenMarsNow();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        program.clock.Advance(1);
        program.controller.LiveSecond();
        QCoreApplication::processEvents();  // the window lays out and paints what changed
    }
}
BENCHMARK(BM_MarsNowLiveSecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
