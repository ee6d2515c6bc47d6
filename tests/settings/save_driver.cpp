// A small program that drives the settings file as Kestrane does, for the
// scripts that kill it, run it as other users or on broken file systems:
//
//   settings_save_driver loop PATH READY   start-up cleanup of stale temporary
//                                          files, then touch READY, then load,
//                                          change, save, for ever (until killed)
//   settings_save_driver check PATH PRISTINE
//                                          PATH must be a complete save: it
//                                          loads without a problem, its values
//                                          agree with each other, and its bytes
//                                          are what saving those settings over
//                                          PRISTINE gives; prints the save's number
//   settings_save_driver save PATH ZONE    load, set the zone row, save once;
//                                          prints what happened; status 0 saved,
//                                          2 read-only, 3 failed
//   settings_save_driver load PATH         prints the load's problem or "ok"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "settings_file.h"

using namespace kestrane;

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The n-th save's settings: every changed value follows from n, so a file
// mixed from two saves shows.
Settings Numbered(Settings s, long n) {
    s.iconTitle = ("Save " + std::to_string(n) + " ~C").c_str();
    s.zoneRow = static_cast<std::int32_t>(n % 25);
    s.restoredIntervalSeconds = static_cast<std::int16_t>(n % 60 + 1);
    s.backgroundRow = static_cast<std::int32_t>(n % 6);
    return s;
}

long NumberOf(const Settings& s) {
    const std::string title(s.iconTitle.view());
    if (title.rfind("Save ", 0) != 0) return 0;
    return std::atol(title.c_str() + 5);
}

int Loop(const std::string& path, const std::string& ready) {
    const SettingsFile file(path);
    file.RemoveStaleTemporaryFiles();  // as the program's start-up does
    std::ofstream(ready) << "started\n";
    for (;;) {
        const LoadResult loaded = file.Load();
        if (loaded.problem) {
            std::fprintf(stderr, "load: %s\n", loaded.problem->c_str());
            return 1;
        }
        const SaveResult saved = file.Save(Numbered(loaded.settings, NumberOf(loaded.settings) + 1));
        if (!saved) {
            std::fprintf(stderr, "save: %s\n", saved.reason.c_str());
            return 1;
        }
    }
}

int Check(const std::string& path, const std::string& pristine) {
    const LoadResult loaded = SettingsFile(path).Load();
    if (loaded.problem) {
        std::printf("PARTIAL: %s\n", loaded.problem->c_str());
        return 1;
    }
    const long n = NumberOf(loaded.settings);
    if (n > 0 && !(loaded.settings == Numbered(loaded.settings, n))) {
        std::printf("PARTIAL: the values of save %ld do not agree\n", n);
        return 1;
    }
    // The same settings saved over the pristine file, in a scratch folder.
    char folder[] = "/tmp/kestrane-check-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    const std::string copy = std::string(folder) + "/KESTRANE.INI";
    std::ofstream(copy, std::ios::binary) << Read(pristine);
    const SaveResult saved = SettingsFile(copy).Save(loaded.settings);
    const std::string expected = Read(copy);
    ::unlink(copy.c_str());
    ::rmdir(folder);
    if (!saved || (n > 0 && Read(path) != expected)) {
        std::printf("PARTIAL: the bytes are not those of a whole save\n");
        return 1;
    }
    std::printf("%ld\n", n);
    return 0;
}

int SaveOnce(const std::string& path, int zone) {
    const SettingsFile file(path);
    const LoadResult loaded = file.Load();
    if (loaded.problem) std::printf("load problem: %s\n", loaded.problem->c_str());
    Settings changed = loaded.settings;
    changed.zoneRow = zone;
    const SaveResult saved = file.Save(changed);
    const char* status = saved.status == SaveStatus::Saved ? "Saved" : saved.status == SaveStatus::ReadOnly ? "ReadOnly" : "Failed";
    std::printf("save: %s%s%s\n", status, saved.reason.empty() ? "" : ": ", saved.reason.c_str());
    return saved.status == SaveStatus::Saved ? 0 : saved.status == SaveStatus::ReadOnly ? 2 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "loop" && argc == 4) return Loop(argv[2], argv[3]);
    if (mode == "check" && argc == 4) return Check(argv[2], argv[3]);
    if (mode == "save" && argc == 4) return SaveOnce(argv[2], std::atoi(argv[3]));
    if (mode == "load" && argc == 3) {
        const LoadResult loaded = SettingsFile(argv[2]).Load();
        std::printf("%s\n", loaded.problem ? ("load problem: " + *loaded.problem).c_str() : "ok");
        return loaded.problem ? 1 : 0;
    }
    std::fprintf(stderr, "usage: %s loop PATH READY | check PATH PRISTINE | save PATH ZONE | load PATH\n", argv[0]);
    return 2;
}
