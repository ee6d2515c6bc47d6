// The observing log at 10,000 entries: the Log window opened (the log read,
// the model loaded, the window shown and painted, offscreen), a word typed
// into its filter, and kestrane-cm --log-list --json in process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kestrane_cm.h"
#include "log_book.h"
#include "log_window.h"

namespace {

using namespace kestrane;

constexpr int Entries = 10'000;

// A log of its own: entries a night apart, with words to find.
struct TenThousandEntries {
    TenThousandEntries() {
        folder = (std::filesystem::temp_directory_path() / "kestrane-log-bench-XXXXXX").string();
        if (!::mkdtemp(folder.data())) std::abort();
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);  // no settings file of the user's
        path = folder + "/observations.sqlite";
        LogRequest request;
        request.start = *InstantFromUtc({2020, 1, 1, 21, 0, 0});
        request.site = ObservingSite{51.48, 0.0};
        request.siteName = "Greenwich";
        request.fields.seeing = Seeing{SeeingScale::Antoniadi, 3};
        request.fields.instrument = "200 mm reflector";
        request.fields.filters = "W25";
        const LogEntry made = *MakeLogEntry(request);
        const char* const notes[] = {"Syrtis Major on the meridian", "north polar hood, bright", "Hellas white at the limb",
                                     "dust over Chryse?", "nothing but haze"};
        const char* const observers[] = {"Ana Pérez", "Tom Cave", "Bea Lowe"};
        std::vector<LogEntry> entries;
        for (int i = 0; i < Entries; ++i) {
            LogEntry e = made;
            e.start = *InstantFromUtc({2020 + i / 360, 1 + i / 30 % 12, 1 + i % 28, 21, i % 60, 0});
            e.fields.notes = std::string(notes[i % 5]) + ", night " + std::to_string(i);
            e.fields.observer = observers[i % 3];
            if (i % 50 == 0) e.attachments = {"drawing-" + std::to_string(i) + ".png"};
            entries.push_back(std::move(e));
        }
        auto book = LogBook::Open(path);
        if (!book || !book->AddAll(entries)) std::abort();
    }
    ~TenThousandEntries() { std::filesystem::remove_all(folder); }
    std::string folder, path;
};

TenThousandEntries& Log() {
    static TenThousandEntries log;
    return log;
}

void BM_LogWindowOpens(benchmark::State& state) {
    const std::string& path = Log().path;
    for (auto _ : state) {
        LogWindow window(path);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.model().rowCount());
    }
}
BENCHMARK(BM_LogWindowOpens)->Unit(benchmark::kMillisecond);

// A word typed whole, as a paste or the last key of it, and the table shown anew.
void BM_LogTextFilter(benchmark::State& state) {
    LogWindow window(Log().path);
    window.show();
    QApplication::processEvents();
    const char* const words[] = {"hood", "syrtis ana", "night 99", ""};
    int i = 0;
    for (auto _ : state) {
        window.setText(words[i++ % 4]);
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.model().rowCount());
    }
}
BENCHMARK(BM_LogTextFilter)->Unit(benchmark::kMillisecond);

void BM_LogListJson(benchmark::State& state) {
    const std::vector<std::string> arguments = {"--log-list", "--json", "--log", Log().path};
    const FixedClock clock(MakeCivilTime(2026, 12, 22, 20, 0, 0));
    for (auto _ : state) {
        const CmResult result = RunKestraneCm(arguments, clock);
        if (result.status != 0) state.SkipWithError(result.err.c_str());
        benchmark::DoNotOptimize(result.out.size());
    }
}
BENCHMARK(BM_LogListJson)->Unit(benchmark::kMillisecond);

}  // namespace

