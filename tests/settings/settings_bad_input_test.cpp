// Hand-edited, damaged and oversized settings files, and saves that cannot
// succeed: each gives its fallback, and a failed save leaves the old file as it was.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "meridian_model.h"
#include "settings_file.h"
#include "settings_fixture.h"
#include "forked_child.h"
#include "test_support.h"

namespace kestrane {
namespace {

using SettingsBadInput = SettingsFileFixture;

// Reproducible junk: every byte value, line breaks and brackets included.
std::string Junk(std::size_t size, bool withNul) {
    std::string junk(size, '\0');
    std::uint32_t state = 2463534242u;
    for (char& c : junk) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state >> 24);
        if (!withNul && c == '\0') c = '\n';
    }
    return junk;
}

TEST_F(SettingsBadInput, HandEditedShapesReadAsTheirKeysOrTheDefaults) {
    const struct {
        const char* shape;
        std::string contents;
        const char* title;
        int zone, interval;
    } cases[] = {
        {"CRLF throughout", "[Kestrane]\r\nIconTitle=Mars ~C\r\nTimeZoneSelection=3\r\nRestoredUpdateInterval=0\r\n",
         "Mars ~C", 3, 0},
        {"CR alone", "[Kestrane]\rTimeZoneSelection=8\rIconTitle=Mac ~c\r", "Mac ~c", 8, 5},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[Kestrane]\nTimeZoneSelection=3\nIconTitle=bom\n", "bom", 3, 5},
        {"tabs and blanks around names", "[ Kestrane ]\n\tIconTitle\t=\tMars ~C\t\n TimeZoneSelection = 3 \n",
         "Mars ~C", 3, 5},
        {"section split in two", "[Kestrane]\nTimeZoneSelection=3\n[Other]\nx=1\n[Kestrane]\nTimeZoneSelection=7\n",
         "Mars C.M.=~C", 7, 5},
        {"keys under another section only", "[Other]\nTimeZoneSelection=3\nIconTitle=elsewhere\n", "Mars C.M.=~C", 5,
         5},
        {"section without keys", "[Kestrane]", "Mars C.M.=~C", 5, 5},
        {"blank lines only", " \n\t\n\r\n", "Mars C.M.=~C", 5, 5},
        {"key without value, value without key", "[Kestrane]\nTimeZoneSelection\n=3\nRestoredUpdateInterval=\n",
         "Mars C.M.=~C", 5, 0},
        // A NUL byte ends the readable text; what follows it counts as missing.
        {"NUL inside a value", std::string("[Kestrane]\nIconTitle=Ma\0rs\nTimeZoneSelection=3\n", 45), "Ma", 5, 5},
    };
    for (const auto& c : cases) {
        const Settings s = LoadFrom(c.contents);
        EXPECT_EQ(s.iconTitle.view(), c.title) << c.shape;
        EXPECT_EQ(s.zoneRow, c.zone) << c.shape;
        EXPECT_EQ(s.restoredIntervalSeconds, c.interval) << c.shape;
    }
}

// Of several flags set in a hand-edited file, the last in the dialog's order
// counts; the flags themselves load and save as they are.
TEST_F(SettingsBadInput, SeveralFlagsOfOneChoice) {
    const struct {
        const char* keys;
        DaylightRule rule;
    } rules[] = {
        {"DST_RB_US=0\n", DaylightRule::US},
        {"DST_RB_US=1\nDST_RB_UK=1\n", DaylightRule::UK},
        {"DST_RB_US=1\nDST_RB_Europe=1\n", DaylightRule::Europe},
        {"DST_RB_UK=1\nDST_RB_Europe=1\n", DaylightRule::Europe},
        {"DST_RB_Manual=1\nDST_RB_Europe=1\n", DaylightRule::Manual},
    };
    for (const auto& c : rules)
        EXPECT_EQ(ZoneChoiceOf(LoadFrom(std::string("[Kestrane]\n") + c.keys)).rule, c.rule) << c.keys;

    const struct {
        const char* keys;
        std::optional<int> seconds;
    } modes[] = {
        {"Radio1=1\nRadio2=1\n", 1},
        {"Radio2=1\nRadio3=1\n", 5},
        {"Radio3=1\nRadio4=1\n", 10},
        {"Radio1=0\n", std::nullopt},  // none set: the period in force stays
    };
    for (const auto& c : modes)
        EXPECT_EQ(IconicIntervalSeconds(LoadFrom(std::string("[Kestrane]\n") + c.keys)), c.seconds) << c.keys;
}

// Intervals load as the numbers they are (the controller clamps them); rows
// outside their tables load as the default row, so the next save writes a real one.
TEST_F(SettingsBadInput, OutOfRangeValuesLoadAndSaveAsTheirFallbacks) {
    const struct {
        const char* key;
        const char* text;
        int loaded;
        const char* saved;
        int (*field)(const Settings&);
    } cases[] = {
        {"RestoredUpdateInterval", "0", 0, "0", [](const Settings& s) { return int{s.restoredIntervalSeconds}; }},
        {"RestoredUpdateInterval", "999", 999, "999", [](const Settings& s) { return int{s.restoredIntervalSeconds}; }},
        {"RestoredUpdateInterval", "-5", -5, "-5", [](const Settings& s) { return int{s.restoredIntervalSeconds}; }},
        // Read as its low 16 bits, and left as written: it reads the same again.
        {"RestoredUpdateInterval", "70000", 4464, "70000",
         [](const Settings& s) { return int{s.restoredIntervalSeconds}; }},
        {"TimeZoneSelection", "999", 5, "5", [](const Settings& s) { return int{s.zoneRow}; }},
        {"TimeZoneSelection", "70000", 5, "5", [](const Settings& s) { return int{s.zoneRow}; }},
        {"TimeZoneSelection", "-32768", 5, "5", [](const Settings& s) { return int{s.zoneRow}; }},
        {"BackgroundSelection", "999", 0, "0", [](const Settings& s) { return int{s.backgroundRow}; }},
        {"BackgroundSelection", "-6", 0, "0", [](const Settings& s) { return int{s.backgroundRow}; }},
        {"AlwaysOnTop", "70000", 4464, "70000", [](const Settings& s) { return int{s.alwaysOnTop}; }},
        {"Radio2", "-1", -1, "-1", [](const Settings& s) { return int{s.every1s}; }},
    };
    for (const auto& c : cases) {
        const Settings loaded = LoadFrom(std::string("[Kestrane]\n") + c.key + "=" + c.text + "\n");
        EXPECT_EQ(c.field(loaded), c.loaded) << c.key << "=" << c.text;
        ASSERT_TRUE(File.Save(loaded));
        EXPECT_NE(ReadFile(Path).find(std::string("\n") + c.key + "=" + c.saved + "\n"), std::string::npos)
            << c.key << "=" << c.text << " saved as\n" << ReadFile(Path);
    }
}

// Up to the 1 MiB limit junk loads and saves; past it the file is refused
// (see settings_hardening_test.cpp) and never saved over.
TEST_F(SettingsBadInput, JunkUpToTheLimitNeverCrashesOrHides) {
    const std::size_t room = SettingsFileSizeLimit - 4096;  // room for the keys a save adds
    const struct {
        const char* shape;
        std::string contents;
        std::string title;
        int zone;
    } cases[] = {
        {"junk", Junk(room, true), "Mars C.M.=~C", 5},
        {"junk without NUL, then the section", Junk(room, false) + "\n[Kestrane]\nTimeZoneSelection=13\n",
         "Mars C.M.=~C", 13},
        {"a title line of nearly 1 MiB", "[Kestrane]\nIconTitle=" + std::string(room, 'x') + "\nTimeZoneSelection=3\n",
         std::string(59, 'x'), 3},
    };
    for (const auto& c : cases) {
        const LoadResult loaded = Loaded(c.contents);
        if (loaded.problem) {
            // Junk may look like UTF-16 or UTF-32 by its first bytes: then it is refused as a whole.
            EXPECT_EQ(File.Save(loaded.settings).status, SaveStatus::Failed) << c.shape;
            EXPECT_EQ(ReadFile(Path), c.contents) << c.shape;
            continue;
        }
        Settings s = loaded.settings;
        EXPECT_EQ(s.iconTitle.view(), c.title) << c.shape;
        EXPECT_EQ(s.zoneRow, c.zone) << c.shape;

        // A save over the damaged file gives one that loads back as saved.
        s.restoredIntervalSeconds = 17;
        const SaveResult saved = File.Save(s);
        ASSERT_TRUE(saved) << c.shape << ": " << saved.reason;
        const Settings reloaded = File.Load().settings;
        EXPECT_EQ(reloaded.restoredIntervalSeconds, 17) << c.shape;
        EXPECT_EQ(reloaded.zoneRow, c.zone) << c.shape;
    }
}

TEST_F(SettingsBadInput, TitlesOfBytesAbove127RoundTripAndReachTheCaption) {
    for (int first = 0x80; first <= 0xFF; first += 59) {
        std::string title;
        for (int byte = first; byte < first + 59 && byte <= 0xFF; ++byte) title += static_cast<char>(byte);
        Settings s;
        s.iconTitle = title;
        ASSERT_TRUE(File.Save(s));
        const Settings loaded = File.Load().settings;
        EXPECT_EQ(loaded.iconTitle.view(), title) << "from byte " << first;
        MeridianModel model;
        model.TakeSettings(loaded, MakeCivilTime(1995, 1, 10, 12, 0, 0));
        EXPECT_EQ(model.shown().caption.view(), title) << "a title without codes is the caption";
    }

    std::string high;
    for (int i = 0; i < 500; ++i) high += static_cast<char>(0x80 + i % 0x80);
    EXPECT_EQ(LoadFrom("[Kestrane]\nIconTitle=" + high + "\n").iconTitle.view(), high.substr(0, 59));
}

TEST_F(SettingsBadInput, SomethingElseInTheFilesPlaceIsNeverOpenedNorReplaced) {
    const struct {
        const char* name;
        std::function<int(const std::string&)> make;
        const char* problem;
        mode_t keptKind;  // what lstat still finds at the path afterwards
    } cases[] = {
        // A load that opened the pipe would block for ever.
        {"a pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0644); }, "Not a regular file (a named pipe)",
         S_IFIFO},
        {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0755); }, "Not a regular file (a folder)",
         S_IFDIR},
        {"a link to /dev/null", [](const std::string& path) { return ::symlink("/dev/null", path.c_str()); },
         "Not a regular file (a character device)", S_IFLNK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Path);
        ASSERT_EQ(c.make(Path), 0);
        const LoadResult loaded = File.Load();
        EXPECT_EQ(loaded.settings, Settings{});
        EXPECT_EQ(loaded.problem, c.problem);
        EXPECT_TRUE(File.Exists());
        const SaveResult saved = File.Save(Settings{});
        EXPECT_EQ(saved.status, SaveStatus::Failed) << "not a read-only mark: a file of the wrong kind";
        EXPECT_EQ(saved.reason, c.problem);
        struct stat info{};
        ASSERT_EQ(::lstat(Path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.keptKind);
    }
}

// A save the file system refuses must leave the file as it was, byte for
// byte and the same inode, with no temporary file beside it; `loadProblem`
// is what the load itself must report, if anything.
void ExpectRefusedSaveKeepsTheFile(const std::string& directory, SaveStatus status, const std::string& reason,
                                   const std::string& loadProblem) {
    const std::string path = directory + "/KESTRANE.INI";
    struct stat before{};
    ASSERT_EQ(::stat(path.c_str(), &before), 0) << path;
    // A file far over the limit (the 2 GiB sparse one) is compared by size,
    // inode and first bytes: reading it whole would take gigabytes.
    const bool comparable = before.st_size <= 4 * static_cast<off_t>(SettingsFileSizeLimit);
    const std::string original = comparable ? ReadFile(path) : std::string();

    const SettingsFile file(path);
    const LoadResult loaded = file.Load();
    if (!loadProblem.empty()) {
        ASSERT_TRUE(loaded.problem) << "the load must report: " << loadProblem;
        EXPECT_NE(loaded.problem->find(loadProblem), std::string::npos) << *loaded.problem;
        EXPECT_EQ(loaded.settings, Settings{});
    } else {
        EXPECT_EQ(loaded.problem, std::nullopt);
    }
    Settings changed = loaded.settings;
    changed.iconTitle = "Changed ~C, and long enough to need more room than before";
    changed.zoneRow = 13;
    const SaveResult saved = file.Save(changed);
    EXPECT_EQ(saved.status, status) << saved.reason;
    EXPECT_NE(saved.reason.find(reason), std::string::npos) << saved.reason;
    std::printf("save refused: %s\n", saved.reason.c_str());

    struct stat after{};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    if (comparable) {
        EXPECT_EQ(ReadFile(path), original) << "byte for byte";
    } else {
        std::ifstream in(path, std::ios::binary);
        std::string head(64, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head.rfind("[Kestrane]", 0), 0u) << "the first bytes as they were";
    }
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        EXPECT_EQ(entry.path().filename().string().rfind(".kestrane-", 0), std::string::npos)
            << "temporary file left behind: " << entry.path();
    EXPECT_EQ(file.Load().settings, loaded.settings);
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// scripts/fault-tests.sh points KESTRANE_FAULT_DIR at a full or read-only
// file system (or another prepared folder) that holds a KESTRANE.INI, and
// says what the save must answer: KESTRANE_FAULT_STATUS (ReadOnly or Failed)
// with KESTRANE_FAULT_REASON in its reason, and KESTRANE_FAULT_LOAD_PROBLEM
// when the load itself must report one.
//
// Without it the test makes its own faults, so that it always runs: a
// write the file size limit cuts short (as a full disk does), and where
// this process may mount (root, as CI runs), a read-only file system in a
// mount namespace of a child's own.
TEST_F(SettingsBadInput, SaveOnAFullOrReadOnlyFileSystemKeepsTheOldFile) {
    if (const std::string directory = Variable("KESTRANE_FAULT_DIR"); !directory.empty()) {
        const SaveStatus status = Variable("KESTRANE_FAULT_STATUS") == "ReadOnly" ? SaveStatus::ReadOnly : SaveStatus::Failed;
        return ExpectRefusedSaveKeepsTheFile(directory, status, Variable("KESTRANE_FAULT_REASON"),
                                             Variable("KESTRANE_FAULT_LOAD_PROBLEM"));
    }
    {
        SCOPED_TRACE("a write cut short by the file size limit");
        ScratchDirectory folder;
        WriteFile(folder.File("KESTRANE.INI"), "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nIconTitle=Mars ~C\n");
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 32;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        ExpectRefusedSaveKeepsTheFile(folder.Path().string(), SaveStatus::Failed, "File too large", "");
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    {
        SCOPED_TRACE("a read-only file system");
        ScratchDirectory folder;
        const std::string mountPoint = folder.File("ro");
        std::filesystem::create_directory(mountPoint);
        ForkedChild child;
        ASSERT_TRUE(child.Started() || child.IsChild());
        if (child.IsChild()) {
            ForkedChild::DieWithParent();
            // 3: this process may not mount here; 0: the case held; 1: it did not.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
                ::_exit(3);
            WriteFile(mountPoint + "/KESTRANE.INI", "[Kestrane]\nVersionMajor=2\nVersionMinor=6\n");
            if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(3);
            ExpectRefusedSaveKeepsTheFile(mountPoint, SaveStatus::ReadOnly, "Read-only file system", "");
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 3) {
            std::printf("read-only case not tried: this process may not mount (scripts/fault-tests.sh tries it)\n");
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the save on a read-only file system";
        }
    }
}

}  // namespace
}  // namespace kestrane
