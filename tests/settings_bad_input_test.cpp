// Hand-edited, damaged and oversized settings files, and saves that cannot
// succeed: each gives its fallback, and a failed save leaves the old file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "settings_fixture.h"
#include "settings_file.h"
#include "test_support.h"

namespace {

using SettingsBadInput = SettingsFileFixture;

// Reproducible junk: every byte value, line breaks and brackets included.
std::string Junk(std::size_t size, bool withNul) {
    // The size comes from the caller, and the same seed is used at each call, so two calls of one
    // size differ just where a NUL was replaced.
    std::string junk(size, '\0');
    // The shifts and exclusive-ors below can turn a state of zero into nothing but zero, so the
    // seed has to be something else.
    std::uint32_t state = 2463534242u;
    for (char& c : junk) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top eight of the 32 bits become the character, so NUL, line breaks, brackets and
        // bytes above 127 can all turn up.
        c = static_cast<char>(state >> 24);
        // A NUL ends the readable text, so a test that appends a real section after the junk needs
        // junk without one. A line break takes its place and keeps the size.
        if (!withNul && c == '\0') c = '\n';
    }
    return junk;
}

// The table separates a missing key from an empty one. "RestoredUpdateInterval=" is present with
// no text and reads as 0, while "TimeZoneSelection" without an equals sign counts as missing and
// leaves row 5. A section split in two is read as one, so the later 7 wins over the earlier 3.
TEST_F(SettingsBadInput, HandEditedShapesReadAsTheirKeysOrTheDefaults) {
    const struct {
        const char* Shape;
        // A std::string carries its own length, so a row can hold a NUL byte that a plain C string
        // would end at.
        std::string Contents;
        const char* Title;
        int Zone, Interval;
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
        LoadFrom(c.Contents);
        EXPECT_STREQ(Settings.IconTitle, c.Title) << c.Shape;
        EXPECT_EQ(Settings.TimeZoneSelection, c.Zone) << c.Shape;
        // The label is not a key in the file. It has to follow the row that was loaded, or the two
        // would describe different zones.
        EXPECT_STREQ(Settings.ZoneLabel, ZoneTable[Settings.TimeZoneSelection].Label) << c.Shape;
        EXPECT_EQ(Settings.RestoredUpdateInterval, c.Interval) << c.Shape;
    }
}

// Intervals load as the numbers they are (the shell clamps them); rows outside
// their tables load as the default row, so the next save writes a real one.
TEST_F(SettingsBadInput, OutOfRangeValuesLoadAndSaveAsTheirFallbacks) {
    // Numbers keep their low sixteen bits before the table check: 70000 - 65536 = 4464, which an
    // interval accepts, but as a zone row it lies past the table and becomes 5. -32768 fits in
    // sixteen bits unchanged and is still no row, so it becomes 5 as well.
    const struct {
        const char* Key;
        const char* Text;
        int Loaded;
        const char* Saved;
        // A lambda that captures nothing converts to this plain function pointer, so each row can
        // name its own member. The braces in int{...} refuse a field type that might not fit an
        // int.
        int (*Field)();
    } cases[] = {
        {"RestoredUpdateInterval", "0", 0, "0", [] { return int{Settings.RestoredUpdateInterval}; }},
        {"RestoredUpdateInterval", "999", 999, "999", [] { return int{Settings.RestoredUpdateInterval}; }},
        {"RestoredUpdateInterval", "-5", -5, "-5", [] { return int{Settings.RestoredUpdateInterval}; }},
        {"RestoredUpdateInterval", "70000", 4464, "4464", [] { return int{Settings.RestoredUpdateInterval}; }},
        {"TimeZoneSelection", "999", 5, "5", [] { return int{Settings.TimeZoneSelection}; }},
        {"TimeZoneSelection", "70000", 5, "5", [] { return int{Settings.TimeZoneSelection}; }},
        {"TimeZoneSelection", "-32768", 5, "5", [] { return int{Settings.TimeZoneSelection}; }},
        {"BackgroundSelection", "999", 0, "0", [] { return int{Settings.BackgroundSelection}; }},
        {"BackgroundSelection", "-6", 0, "0", [] { return int{Settings.BackgroundSelection}; }},
        {"AlwaysOnTop", "70000", 4464, "4464", [] { return int{Settings.AlwaysOnTop}; }},
        {"Radio2", "-1", -1, "-1", [] { return int{Settings.Radio2}; }},
    };
    for (const auto& c : cases) {
        LoadFrom(std::string("[Kestrane]\n") + c.Key + "=" + c.Text + "\n");
        const int loaded = c.Field();
        EXPECT_EQ(loaded, c.Loaded) << c.Key << "=" << c.Text;
        // If the save failed, the file would still hold the text written by LoadFrom, and the
        // search below would judge that instead.
        ASSERT_EQ(SaveSettings(), 0);
        // The line breaks on both sides make this a match of the whole line. Without the last one,
        // "TimeZoneSelection=5" would also be found at the start of "TimeZoneSelection=50".
        EXPECT_NE(ReadFile(Path).find(std::string("\n") + c.Key + "=" + c.Saved + "\n"), std::string::npos)
            << c.Key << "=" << c.Text << " saved as\n" << ReadFile(Path);
    }
}

TEST_F(SettingsBadInput, TenMegabytesOfJunkNeverCrashOrHide) {
    // 10 << 20 is 10,485,760 bytes.
    const std::string tenMegabytes = Junk(10 << 20, true);
    const struct {
        const char* Shape;
        std::string Contents;
        // Null stands for the cut title of 59 letters, which the loop checks on its own branch.
        const char* Title;
        int Zone;
    } cases[] = {
        {"junk", tenMegabytes, "Mars C.M.=~C", 5},
        {"junk without NUL, then the section", Junk(10 << 20, false) + "\n[Kestrane]\nTimeZoneSelection=13\n",
         "Mars C.M.=~C", 13},
        {"a title line of 10 MB", "[Kestrane]\nIconTitle=" + std::string(10 << 20, 'x') + "\nTimeZoneSelection=3\n",
         nullptr, 3},
    };
    for (const auto& c : cases) {
        LoadFrom(c.Contents);
        if (c.Title) {
            EXPECT_STREQ(Settings.IconTitle, c.Title) << c.Shape;
        } else {
            EXPECT_EQ(std::string(Settings.IconTitle), std::string(59, 'x')) << c.Shape;
        }
        EXPECT_EQ(Settings.TimeZoneSelection, c.Zone) << c.Shape;

        // A save over the damaged file gives one that loads back as saved.
        Settings.RestoredUpdateInterval = 17;
        ASSERT_EQ(SaveSettings(), 0) << c.Shape;
        // The record is emptied so that the 17 checked below has to come from the file and not
        // from memory.
        Settings = SettingsRecord{};
        LoadSettings();
        EXPECT_EQ(Settings.RestoredUpdateInterval, 17) << c.Shape;
        EXPECT_EQ(Settings.TimeZoneSelection, c.Zone) << c.Shape;
    }
}

TEST_F(SettingsBadInput, TitlesOfBytesAbove127RoundTripAndReachTheCaption) {
    // Steps of 59, the longest title kept, give three titles: bytes 128 to 186, 187 to 245, and
    // the last ten, 246 to 255. Together they cover the 128 high values once.
    for (int first = 0x80; first <= 0xFF; first += 59) {
        std::string title;
        for (int byte = first; byte < first + 59 && byte <= 0xFF; ++byte) title += static_cast<char>(byte);
        std::strcpy(Settings.IconTitle, title.c_str());
        ASSERT_EQ(SaveSettings(), 0);
        Settings = SettingsRecord{};
        LoadSettings();
        EXPECT_EQ(std::string(Settings.IconTitle), title) << "from byte " << first;
        // Codes start with '~', which is 0x7E and so below these bytes. The caption must therefore
        // equal the title.
        EXPECT_EQ(std::string(CurrentTitle), title) << "a title without codes is the caption";
    }

    std::string high;
    // The remainder keeps the bytes within 0x80 to 0xFF, so no NUL or line break can end the title
    // early. The 59 that survive are 0x80 to 0xBA.
    for (int i = 0; i < 500; ++i) high += static_cast<char>(0x80 + i % 0x80);
    LoadFrom("[Kestrane]\nIconTitle=" + high + "\n");
    EXPECT_EQ(std::string(Settings.IconTitle), high.substr(0, 59));
}

TEST_F(SettingsBadInput, PipeInPlaceOfTheFileIsNeverOpened) {
    // Opening a pipe for reading waits until something opens it for writing, and nothing does
    // here.
    ASSERT_EQ(::mkfifo(Path.c_str(), 0644), 0);
    LoadSettings();  // would block for ever if it opened the pipe
    EXPECT_STREQ(Settings.IconTitle, "Mars C.M.=~C");
    EXPECT_EQ(SaveSettings(), -1);
    struct stat info{};
    ASSERT_EQ(::stat(Path.c_str(), &info), 0);
    // The failed save must also not have put a regular file in the pipe's place. Asking with stat
    // does not open the pipe.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// scripts/fault-tests.sh points KESTRANE_FAULT_DIR at a full or read-only
// file system that holds a KESTRANE.INI; without it there is nothing to test.
TEST_F(SettingsBadInput, SaveOnAFullOrReadOnlyFileSystemKeepsTheOldFile) {
    const char* directory = std::getenv("KESTRANE_FAULT_DIR");
    if (!directory) GTEST_SKIP() << "needs a prepared file system: run scripts/fault-tests.sh";
    const std::string path = std::string(directory) + "/KESTRANE.INI";
    const std::string original = ReadFile(path);
    // With an empty original, the byte comparison after the save would prove nothing.
    ASSERT_FALSE(original.empty()) << path;

    // The fixture has already pointed the settings at its scratch folder, so the path must change
    // before the load.
    SetSettingsFilePath(path.c_str());
    LoadSettings();
    // This is a copy, not a reference, because the edits below change Settings itself.
    const SettingsRecord loaded = Settings;
    // The title has 57 characters, so it stays within the limit of 59 and is not cut.
    std::strcpy(Settings.IconTitle, "Changed ~C, and long enough to need more room than before");
    Settings.TimeZoneSelection = 13;
    EXPECT_EQ(SaveSettings(), -1);
    EXPECT_EQ(ReadFile(path), original) << "byte for byte";
    EXPECT_EQ(Settings.TimeZoneSelection, 13) << "memory keeps the edits";
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // a name begins with the prefix.
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        EXPECT_EQ(entry.path().filename().string().rfind(".kestrane-", 0), std::string::npos)
            << "temporary file left behind: " << entry.path();

    // Settings still holds the edits at this point, so the load has to overwrite them with what
    // the file kept.
    LoadSettings();
    EXPECT_STREQ(Settings.IconTitle, loaded.IconTitle);
    EXPECT_EQ(Settings.TimeZoneSelection, loaded.TimeZoneSelection);
}

}  // namespace
