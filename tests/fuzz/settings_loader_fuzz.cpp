// The settings loader on arbitrary file contents. Whatever the file holds, the
// loaded settings index only real table rows; a save over that very file
// followed by a load gives back what was saved; and the model takes them
// alike before and after.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_check.h"
#include "meridian_model.h"
#include "settings_file.h"

namespace {

using namespace kestrane;

struct ScratchFiles {
    std::string directory;
    std::string input;  // the file as the fuzzer wrote it
    std::string saved;  // a copy of it that the save replaces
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

void CheckLoaded(const Settings& s) {
    FUZZ_CHECK(s.zoneRow >= 0 && s.zoneRow < static_cast<int>(ZoneTable.size()), "zone row outside the table");
    FUZZ_CHECK(s.backgroundRow >= 0 && s.backgroundRow < static_cast<int>(BackgroundTable.size()),
               "background row outside the table");
    FUZZ_CHECK(s.iconTitle.view().find('\0') == std::string_view::npos, "a NUL inside the title");
}

// Inside the daylight-saving calendar, and after it (where region rules turn manual).
const CivilTime Clocks[] = {MakeCivilTime(1995, 7, 1, 12, 0, 0), MakeCivilTime(2026, 12, 16, 23, 59, 59)};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const ScratchFiles& files = Scratch();
    WriteBytes(files.input, data, size);
    const Settings loaded = SettingsFile(files.input).Load();
    CheckLoaded(loaded);

    for (const CivilTime& now : Clocks) {
        MeridianModel model;
        model.TakeSettings(loaded, now);
        if (!HasTitleCodes(loaded.iconTitle.view()))
            FUZZ_CHECK(model.shown().caption.view() == loaded.iconTitle.view(), "a title without codes is not the caption");

        // The user's file as it was is what the save starts from; the save
        // writes what the program holds, manual fallback included.
        WriteBytes(files.saved, data, size);
        const SettingsFile savedFile(files.saved);
        FUZZ_CHECK(savedFile.Save(model.settings()), "save into a writable directory failed");
        const Settings reloaded = savedFile.Load();
        CheckLoaded(reloaded);
        Settings expected = model.settings();
        expected.versionMajor = KestraneVersionMajor;
        expected.versionMinor = KestraneVersionMinor;
        FUZZ_CHECK(reloaded == expected, "a setting changed by save and load, or the program's version not written");

        MeridianModel again;
        again.TakeSettings(reloaded, now);
        FUZZ_CHECK(again.utOffsetHours() == model.utOffsetHours(), "offset to UT changed by save and load");
        FUZZ_CHECK(again.iconicIntervalSeconds() == model.iconicIntervalSeconds(), "update period changed");
    }
    return 0;
}
