/*
 * Loads and saves real settings files in a scratch folder and compares the outcome with the global
 * Settings record, the values derived from it, and the bytes on disk. Most tests pass text to
 * LoadFrom, which writes the file, empties Settings and loads. Saving writes from that same
 * record, so round trips edit it, save, and load again. The clock is part of the input too,
 * because the defaults for daylight saving depend on the date; the fixture sets January 1995 and
 * one test moves it.
 */
#include "settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "settings_fixture.h"
#include "test_support.h"

namespace {

using SettingsFile = SettingsFileFixture;

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
    LoadSettings();
    const SettingsRecord& s = Settings;
    EXPECT_EQ(s.VersionMajor, 2);
    EXPECT_EQ(s.VersionMinor, 6);
    EXPECT_STREQ(s.IconTitle, "Mars C.M.=~C");
    EXPECT_EQ(s.TimeZoneSelection, 5);
    EXPECT_STREQ(s.ZoneLabel, "- 5:00 EST Eastern Standard Time");
    EXPECT_EQ(s.DaylightSavingsTime, 1);
    EXPECT_EQ(s.DST_RB_Manual, 0);
    EXPECT_EQ(s.DST_RB_US, 1);
    EXPECT_EQ(s.RestoredUpdateInterval, 5);
    EXPECT_EQ(s.Radio1, 1);
    EXPECT_EQ(s.IconicUpdateInterval, 60);
    EXPECT_EQ(s.RBNormal, 1);
    EXPECT_EQ(s.RBReverse, 0);
    EXPECT_EQ(s.BackgroundSelection, 0);
    EXPECT_STREQ(s.BackgroundName, "Black");
    EXPECT_EQ(s.AlwaysOnTop, 0);
    // Eastern time is 5 hours behind, and although daylight saving is switched on, the US rule
    // adds no hour in January.
    EXPECT_EQ(UtOffsetHours, 5.0);
    EXPECT_TRUE(TitleHasCodes);
}

TEST_F(SettingsFile, DefaultsOutsideTheCalendarSwitchToManualMode) {
    // This replaces the fixture's date and must come before the load, which picks the
    // daylight-saving mode.
    SetWallClock(2026, 12, 16, 12, 0, 0);
    LoadSettings();
    EXPECT_EQ(Settings.DST_RB_Manual, 1);
    EXPECT_EQ(Settings.DST_RB_US, 0);
    // In manual mode the switch alone decides, whatever the season: 5 - 1 = 4 even in December.
    EXPECT_EQ(UtOffsetHours, 4.0);
    ASSERT_EQ(SaveSettings(), 0);
    const std::string saved = ReadFile(Path);
    EXPECT_NE(saved.find("DST_RB_Manual=1\n"), std::string::npos);
    EXPECT_NE(saved.find("DST_RB_US=0\n"), std::string::npos);
}

// Values wrap at 65536: 65535 becomes -1 and -32769 becomes 32767. The longest text is first cut
// to 123456789, whose remainder is 52501, and 52501 - 65536 = -13035.
TEST_F(SettingsFile, NumbersReadLikeAtolAndKeepTheirLowSixteenBits) {
    const struct {
        const char* Text;
        int Value;
    } cases[] = {
        {"12abc", 12}, {"-1", -1}, {"70000", 4464}, {"  +7", 7}, {"abc", 0},
        {"", 0},       {"65535", -1}, {"-32769", 32767}, {"1234567890123", -13035},  // cut to 9 characters
    };
    for (const auto& c : cases) {
        LoadFrom(std::string("[Kestrane]\nRestoredUpdateInterval=") + c.Text + "\n");
        EXPECT_EQ(Settings.RestoredUpdateInterval, c.Value) << c.Text;
    }
}

// The sixteen-bit cut comes before the range check. 65549 therefore turns into 13 and 65541 into
// 5, both real rows, while 25 and 6 are one past the last row of their tables.
TEST_F(SettingsFile, RowsOutsideTheirTablesFallBackToTheDefaultRow) {
    const struct {
        const char* Zone;
        const char* Background;
        int ZoneRow, BackgroundRow;
    } cases[] = {
        {"24", "5", 24, 5}, {"25", "6", 5, 0}, {"-1", "-1", 5, 0}, {"65549", "65541", 13, 5},
    };
    for (const auto& c : cases) {
        LoadFrom(std::string("[Kestrane]\nTimeZoneSelection=") + c.Zone + "\nBackgroundSelection=" + c.Background +
                 "\n");
        EXPECT_EQ(Settings.TimeZoneSelection, c.ZoneRow) << c.Zone;
        EXPECT_STREQ(Settings.ZoneLabel, ZoneTable[c.ZoneRow].Label);
        EXPECT_EQ(Settings.BackgroundSelection, c.BackgroundRow) << c.Background;
    }
}

TEST_F(SettingsFile, FreshSaveWritesEveryKeyInOrder) {
    LoadSettings();
    ASSERT_EQ(SaveSettings(), 0);
    // Comparing the whole text also shows what is left out: the zone label, the background name
    // and the iconic interval are worked out from other keys and not stored.
    EXPECT_EQ(ReadFile(Path),
              "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nIconTitle=Mars C.M.=~C\nTimeZoneSelection=5\n"
              "DaylightSavingsTime=1\nDST_RB_Manual=0\nDST_RB_US=1\nDST_RB_UK=0\nDST_RB_Europe=0\n"
              "RestoredUpdateInterval=5\nRadio1=1\nRadio2=0\nRadio3=0\nRadio4=0\nRBNormal=1\nRBReverse=0\n"
              "BackgroundSelection=0\nAlwaysOnTop=0\n");
}

TEST_F(SettingsFile, SaveKeepsTheRestOfTheFileAndWritesTheProgramsVersion) {
    // Section and key names match in any case and with blanks around them. The line breaks are
    // CRLF, and the comment, the other section and the unknown key must outlive the save.
    LoadFrom("; my notes\r\n[Other]\r\nkeep=this\r\n\r\n[KESTRANE]\r\n  versionmajor = 1 \r\nVersionMinor=9\r\n"
             "Unknown=stays\r\nradio1 = 0\r\nRadio4=1\r\n");
    EXPECT_EQ(Settings.VersionMajor, 1);
    EXPECT_EQ(Settings.VersionMinor, 9);
    // The interval follows the button that is on: Radio1 gives 60, but here it is off and Radio4
    // gives 10.
    EXPECT_EQ(Settings.IconicUpdateInterval, 10);
    ASSERT_EQ(SaveSettings(), 0);
    const std::string saved = ReadFile(Path);
    for (const char* kept : {"; my notes", "[Other]", "keep=this", "Unknown=stays"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    // Settings still holds version 1.9 from the old file, so 2 and 6 below can come from nowhere
    // but the saved one.
    LoadSettings();
    EXPECT_EQ(Settings.VersionMajor, 2);
    EXPECT_EQ(Settings.VersionMinor, 6);
    EXPECT_EQ(Settings.Radio4, 1);
}

// Blanks around a hand-written value are dropped on loading, yet blanks that belong to a saved
// title must come back, and so must its quotes, equals signs and semicolons.
TEST_F(SettingsFile, TitlesRoundTripByteForByte) {
    const char* titles[] = {"~N  ", "  Mars", "\"quoted\"", "Mars \xB0 caf\xE9 ~C", "a=b;c#d"};
    for (const char* title : titles) {
        std::strcpy(Settings.IconTitle, title);
        ASSERT_EQ(SaveSettings(), 0);
        // Without this, a load that left the title alone would still pass.
        Settings.IconTitle[0] = '\0';
        LoadSettings();
        EXPECT_STREQ(Settings.IconTitle, title);
    }
}

TEST_F(SettingsFile, LongTitleIsCutTo59Characters) {
    LoadFrom("[Kestrane]\nIconTitle=" + std::string(500, 'M') + "\n");
    EXPECT_EQ(std::string(Settings.IconTitle), std::string(59, 'M'));
}

TEST_F(SettingsFile, UnwritableFileOrDirectoryFailsAndLeavesTheFileAsItWas) {
    const std::string original = "[Kestrane]\nIconTitle=Kept\n";
    WriteFile(Path, original);
    LoadSettings();
    std::strcpy(Settings.IconTitle, "Changed");

    ASSERT_EQ(::chmod(Path.c_str(), 0444), 0);
    EXPECT_EQ(SaveSettings(), -1) << "read-only file";
    EXPECT_EQ(ReadFile(Path), original);
    EXPECT_STREQ(Settings.IconTitle, "Changed") << "memory keeps the edits";

    // The file becomes writable again first, so that the next failure is due to the directory
    // alone.
    ASSERT_EQ(::chmod(Path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(Scratch.Path().c_str(), 0555), 0);
    EXPECT_EQ(SaveSettings(), -1) << "read-only directory";
    EXPECT_EQ(ReadFile(Path), original);
    // Entries cannot be removed from a folder without write permission, so it is given back before
    // the test ends.
    ASSERT_EQ(::chmod(Scratch.Path().c_str(), 0755), 0);

    SetSettingsFilePath(Scratch.File("missing-dir/KESTRANE.INI").c_str());
    EXPECT_EQ(SaveSettings(), -1) << "no such directory";
}

TEST_F(SettingsFile, BadFilesLoadAsDefaults) {
    const std::string cases[] = {
        "",
        "IconTitle=no section\n",
        std::string("\x00\xFF\xFE[Kes\x00trane]\n=\n[\n", 17),
        "[Kestrane\nRadio1=0\n",
    };
    for (const auto& contents : cases) {
        LoadFrom(contents);
        EXPECT_STREQ(Settings.IconTitle, "Mars C.M.=~C");
        EXPECT_EQ(Settings.TimeZoneSelection, 5);
    }
    // The file has to go first, because a directory cannot be created under a name already taken.
    std::filesystem::remove(Path);
    std::filesystem::create_directory(Path);
    LoadSettings();
    EXPECT_STREQ(Settings.IconTitle, "Mars C.M.=~C");
    // The check asks whether something has that name, so a directory counts as well.
    EXPECT_TRUE(SettingsFileExists());
    EXPECT_EQ(SaveSettings(), -1) << "a directory in the file's place";
}

TEST_F(SettingsFile, DuplicatedKeysTakeTheLastValue) {
    LoadFrom("[Kestrane]\nTimeZoneSelection=3\nTimeZoneSelection=13\n");
    EXPECT_EQ(Settings.TimeZoneSelection, 13);
}

}  // namespace
