// What one repaint of the icon costs on the real Qt backend (offscreen): the
// minimized picture with and without a new frame, and the restored lines.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "clock_source.h"
#include "icon_paint.h"
#include "icon_window.h"
#include "qt_platform.h"
#include "settings_file.h"
#include "settings_record.h"
#include "shell_state.h"
#include "update_cycle.h"

namespace {

QtPlatform* Desktop = nullptr;

void OpenWindow() {
    if (Desktop) return;
    SetWallClock(2026, 12, 16, 21, 30, 0);
    SetSettingsFilePath("/nonexistent/KESTRANE.INI");
    LoadSettings();
    Desktop = new QtPlatform();
    InstallPlatform(Desktop);
    AppInstance = 1;
    RegisterIconClass(AppInstance);
    CreateIconWindow();
    UpdateTick();
}

void Minimize() {
    Desktop->ShowWindow(MainWindow, SW_MINIMIZE);
    IconicState = 1;
}

// The picture is handed to the desktop from the event loop, as in the program.
void PaintAndPublish() {
    PaintIconWindow(MainWindow);
    QCoreApplication::processEvents();
}

void BM_PaintIconSameFrame(benchmark::State& state) {
    OpenWindow();
    Minimize();
    Settings.Radio1 = 1;
    for (auto _ : state) PaintAndPublish();
}
BENCHMARK(BM_PaintIconSameFrame);

void BM_TickAndPaintIconNewFrame(benchmark::State& state) {
    OpenWindow();
    Minimize();
    Settings.Radio1 = 0;  // the 1 s animation: a new picture every tick
    for (auto _ : state) {
        UpdateTick();
        PaintAndPublish();
    }
}
BENCHMARK(BM_TickAndPaintIconNewFrame);

void BM_PaintRestored(benchmark::State& state) {
    OpenWindow();
    Desktop->ShowWindow(MainWindow, SW_RESTORE);
    IconicState = 0;
    for (auto _ : state) {
        UpdateTick();
        PaintAndPublish();
    }
}
BENCHMARK(BM_PaintRestored);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
