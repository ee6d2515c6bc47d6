// The settings loader on arbitrary file contents. Whatever the file holds, the
// loaded settings index only real table rows and keep a terminated title; and
// a save over that very file followed by a load gives back what was saved.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "background_table.h"
#include "clock_source.h"
#include "fuzz_check.h"
#include "settings_file.h"
#include "settings_record.h"
#include "time_zone.h"
#include "title_template.h"

namespace {

struct ScratchFiles {
    std::string Directory;
    std::string Input;  // the file as the fuzzer wrote it
    std::string Saved;  // a copy of it that SaveSettings replaces
};

// One scratch directory for the whole run; in memory when the machine has
// /dev/shm, since every input is written, fsynced and renamed.
const ScratchFiles& Scratch() {
    static const ScratchFiles files = [] {
        std::error_code error;
        std::string base = std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/kestrane-fuzz-XXXXXX";
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch directory");
        static std::string directory = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
        });
        return ScratchFiles{pattern, pattern + "/input.ini", pattern + "/KESTRANE.INI"};
    }();
    return files;
}

void WriteBytes(const std::string& path, const unsigned char* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    FUZZ_CHECK(fd >= 0, "cannot write the scratch file");
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        FUZZ_CHECK(n > 0, "cannot write the scratch file");
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void CheckLoaded() {
    const SettingsRecord& s = Settings;
    FUZZ_CHECK(s.TimeZoneSelection >= 0 && s.TimeZoneSelection < ZoneCount, "zone row outside the table");
    FUZZ_CHECK(s.BackgroundSelection >= 0 && s.BackgroundSelection < BackgroundCount,
               "background row outside the table");
    FUZZ_CHECK(std::memchr(s.IconTitle, '\0', sizeof s.IconTitle) != nullptr, "title not terminated");
    FUZZ_CHECK(std::strlen(s.IconTitle) <= 59, "title longer than 59 characters");
    FUZZ_CHECK(std::strcmp(s.ZoneLabel, ZoneTable[s.TimeZoneSelection].Label) == 0, "zone label not the row's");
    FUZZ_CHECK(std::strcmp(s.BackgroundName, BackgroundTable[s.BackgroundSelection].Name) == 0,
               "background name not the row's");
    FUZZ_CHECK(std::memchr(CurrentTitle, '\0', sizeof CurrentTitle) != nullptr, "caption not terminated");
    FUZZ_CHECK(TitleHasCodes == (std::strchr(s.IconTitle, '~') != nullptr), "title scan disagrees with the title");
}

void CheckSameStoredSettings(const SettingsRecord& saved, const SettingsRecord& loaded) {
    FUZZ_CHECK(std::strcmp(saved.IconTitle, loaded.IconTitle) == 0, "title changed by save and load");
    FUZZ_CHECK(saved.TimeZoneSelection == loaded.TimeZoneSelection, "TimeZoneSelection changed");
    FUZZ_CHECK(saved.DaylightSavingsTime == loaded.DaylightSavingsTime, "DaylightSavingsTime changed");
    FUZZ_CHECK(saved.DST_RB_Manual == loaded.DST_RB_Manual, "DST_RB_Manual changed");
    FUZZ_CHECK(saved.DST_RB_US == loaded.DST_RB_US, "DST_RB_US changed");
    FUZZ_CHECK(saved.DST_RB_UK == loaded.DST_RB_UK, "DST_RB_UK changed");
    FUZZ_CHECK(saved.DST_RB_Europe == loaded.DST_RB_Europe, "DST_RB_Europe changed");
    FUZZ_CHECK(saved.RestoredUpdateInterval == loaded.RestoredUpdateInterval, "RestoredUpdateInterval changed");
    FUZZ_CHECK(saved.Radio1 == loaded.Radio1 && saved.Radio2 == loaded.Radio2 && saved.Radio3 == loaded.Radio3 &&
                   saved.Radio4 == loaded.Radio4,
               "a Radio key changed");
    FUZZ_CHECK(saved.IconicUpdateInterval == loaded.IconicUpdateInterval, "iconic interval changed");
    FUZZ_CHECK(std::strcmp(saved.ZoneLabel, loaded.ZoneLabel) == 0, "zone label changed");
    FUZZ_CHECK(std::strcmp(saved.BackgroundName, loaded.BackgroundName) == 0, "background name changed");
    FUZZ_CHECK(saved.RBNormal == loaded.RBNormal && saved.RBReverse == loaded.RBReverse, "rotation changed");
    FUZZ_CHECK(saved.BackgroundSelection == loaded.BackgroundSelection, "BackgroundSelection changed");
    FUZZ_CHECK(saved.AlwaysOnTop == loaded.AlwaysOnTop, "AlwaysOnTop changed");
}

// Inside the daylight-saving calendar, and after it (where region modes turn manual on load).
constexpr int Clocks[][6] = {{1995, 7, 1, 12, 0, 0}, {2026, 12, 16, 23, 59, 59}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const ScratchFiles& files = Scratch();
    WriteBytes(files.Input, data, size);

    for (const auto& c : Clocks) {
        FUZZ_CHECK(SetWallClock(c[0], c[1], c[2], c[3], c[4], c[5]), "bad fixed clock");
        Settings = SettingsRecord{};
        SetSettingsFilePath(files.Input.c_str());
        LoadSettings();
        CheckLoaded();
        const SettingsRecord loaded = Settings;
        const double loadedOffset = UtOffsetHours;

        // The user's file as it was is what the save starts from.
        WriteBytes(files.Saved, data, size);
        SetSettingsFilePath(files.Saved.c_str());
        FUZZ_CHECK(SaveSettings() == 0, "save into a writable directory failed");
        CheckSameStoredSettings(loaded, Settings);
        FUZZ_CHECK(Settings.VersionMajor == loaded.VersionMajor && Settings.VersionMinor == loaded.VersionMinor,
                   "a save changed the settings in memory");

        Settings = SettingsRecord{};
        LoadSettings();
        CheckLoaded();
        CheckSameStoredSettings(loaded, Settings);
        FUZZ_CHECK(Settings.VersionMajor == ProgramVersionMajor && Settings.VersionMinor == ProgramVersionMinor,
                   "a save must write the program's version");
        FUZZ_CHECK(UtOffsetHours == loadedOffset, "offset to UT changed by save and load");
    }
    return 0;
}
