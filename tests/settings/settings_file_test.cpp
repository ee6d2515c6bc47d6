#include "settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "settings_fixture.h"
#include "settings_keys.h"
#include "test_support.h"
#include "title_template.h"

namespace kestrane {
namespace {

using SettingsFileTest = SettingsFileFixture;

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
    EXPECT_FALSE(File.Exists());
    const Settings s = File.Load().settings;
    EXPECT_EQ(s.versionMajor, 2);
    EXPECT_EQ(s.versionMinor, 6);
    EXPECT_EQ(s.iconTitle.view(), "Mars C.M.=~C");
    EXPECT_TRUE(HasTitleCodes(s.iconTitle.view()));
    EXPECT_EQ(ZoneTable[s.zoneRow].label, "- 5:00 EST Eastern Standard Time");
    EXPECT_EQ(s.daylightSaving, 1);
    EXPECT_EQ(s.dstManual, 0);
    EXPECT_EQ(s.dstUS, 1);
    EXPECT_EQ(s.restoredIntervalSeconds, 5);
    EXPECT_EQ(s.realTime, 1);
    EXPECT_EQ(IconicIntervalSeconds(s), 60);
    EXPECT_EQ(s.normalRotation, 1);
    EXPECT_EQ(s.reverseRotation, 0);
    EXPECT_EQ(BackgroundTable[static_cast<std::size_t>(s.backgroundRow)].name, "Black");
    EXPECT_EQ(s.alwaysOnTop, 0);
    // US summer time is not in force on 10 January 1995.
    EXPECT_EQ(ComputeUtOffset(ZoneChoiceOf(s), MakeCivilTime(1995, 1, 10, 12, 0, 0)), 5.0);
}

TEST_F(SettingsFileTest, NumbersReadLikeAtolAndKeepTheirLowSixteenBits) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12abc", 12}, {"-1", -1},    {"70000", 4464},     {"  +7", 7},
        {"abc", 0},    {"", 0},       {"65535", -1},       {"-32769", 32767},
        {"1234567890123", -13035},  // cut to 9 characters
    };
    for (const auto& c : cases) {
        const Settings s = LoadFrom(std::string("[Kestrane]\nRestoredUpdateInterval=") + c.text + "\n");
        EXPECT_EQ(s.restoredIntervalSeconds, c.value) << c.text;
    }
}

TEST_F(SettingsFileTest, RowsOutsideTheirTablesFallBackToTheDefaultRow) {
    const struct {
        const char* zone;
        const char* background;
        int zoneRow, backgroundRow;
    } cases[] = {
        {"24", "5", 24, 5}, {"25", "6", 5, 0}, {"-1", "-1", 5, 0}, {"65549", "65541", 13, 5},
    };
    for (const auto& c : cases) {
        const Settings s = LoadFrom(std::string("[Kestrane]\nTimeZoneSelection=") + c.zone +
                                    "\nBackgroundSelection=" + c.background + "\n");
        EXPECT_EQ(s.zoneRow, c.zoneRow) << c.zone;
        EXPECT_EQ(s.backgroundRow, c.backgroundRow) << c.background;
    }
}

// Site values the program cannot take as meant turn the site off, with the
// reason and, for degrees written where hundredths are kept, the right form.
TEST_F(SettingsFileTest, SiteValuesOutOfRangeOrInDegreesTurnTheSiteOff) {
    const struct {
        const char* lines;
        bool siteOn;
        const char* says;  // in the reason; none when the site is taken
    } cases[] = {
        {"SiteLatitude=3568\nSiteLongitude=13969", true, nullptr},
        {"SiteLatitude=-3387\nSiteLongitude=-7050", true, nullptr},
        {"SiteLatitude=9000\nSiteLongitude=-18000", true, nullptr},
        {"SiteLatitude=35.68\nSiteLongitude=13969", false, "SiteLatitude=3568 for 35.68 degrees N"},
        {"SiteLatitude=-33.87\nSiteLongitude=151.21", false, "SiteLatitude=-3387 for 33.87 degrees S"},
        {"SiteLatitude=3568\nSiteLongitude=-70.5", false, "SiteLongitude=-7050 for 70.50 degrees W"},
        {"SiteLatitude=99900", false, "SiteLatitude=99900 is not a number of hundredths of a degree from -9000 to 9000"},
        {"SiteLongitude=18001", false, "from -18000 to 18000"},
        {"SiteLatitude=north", false, "SiteLatitude=north is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const LoadResult loaded = Loaded(std::string("[Kestrane]\nSiteKnown=1\n") + c.lines + "\n");
        EXPECT_EQ(loaded.settings.siteKnown != 0, c.siteOn);
        EXPECT_EQ(loaded.siteProblem.has_value(), c.says != nullptr);
        if (c.says) {
            EXPECT_NE(loaded.siteProblem->find(c.says), std::string::npos) << *loaded.siteProblem;
        }
    }
    // A site that is off is not judged.
    EXPECT_FALSE(Loaded("[Kestrane]\nSiteKnown=0\nSiteLatitude=99900\n").siteProblem);
}

TEST_F(SettingsFileTest, FreshSaveWritesEveryKeyInOrder) {
    ASSERT_TRUE(File.Save(File.Load().settings));
    std::string expected =
        "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nIconTitle=Mars C.M.=~C\nTimeZoneSelection=5\n"
        "DaylightSavingsTime=1\nDST_RB_Manual=0\nDST_RB_US=1\nDST_RB_UK=0\nDST_RB_Europe=0\n"
        "RestoredUpdateInterval=5\nRadio1=1\nRadio2=0\nRadio3=0\nRadio4=0\nRBNormal=1\nRBReverse=0\n"
        "BackgroundSelection=0\nAlwaysOnTop=0\nSystemTimeZone=0\nPreciseEphemeris=0\n";
    // Keys added to the table after these follow them, with their defaults.
    const Settings defaults;
    for (std::size_t i = 17; i < NumberKeys.size(); ++i) {
        const NumberKey& key = NumberKeys[i];
        expected += std::string(key.name) + "=" +
                    std::to_string(key.small ? int{defaults.*key.small} : int{defaults.*key.wide}) + "\n";
    }
    EXPECT_EQ(ReadFile(Path), expected);
}

TEST_F(SettingsFileTest, ZoneAndEphemerisChoicesAreAbsentFromOldFilesAndRoundTrip) {
    const Settings old = LoadFrom("[Kestrane]\nRadio1=1\n");
    EXPECT_EQ(old.systemTimeZone, 0) << "a file from before keeps its zone row";
    EXPECT_EQ(old.preciseEphemeris, 0);
    Settings chosen = old;
    chosen.systemTimeZone = 1;
    chosen.preciseEphemeris = 1;
    chosen.alwaysOnTop = 1;
    ASSERT_TRUE(File.Save(chosen));
    EXPECT_NE(ReadFile(Path).find("AlwaysOnTop=1\nSystemTimeZone=1\nPreciseEphemeris=1\n"), std::string::npos);
    EXPECT_EQ(File.Load().settings, chosen);
}

// A number that reads as the value saved is left as the user wrote it:
// "+3568", "-0", and a refused "35.68" that nobody changed.
TEST_F(SettingsFileTest, NumbersThatReadTheSameAreLeftAsWritten) {
    WriteFile(Path, "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nSiteKnown=1\nSiteLatitude=35.68\n"
                    "SiteLongitude=+13969\nAlwaysOnTop=-0\n");
    Settings loaded = File.Load().settings;
    loaded.nightVision = 1;  // an unrelated change
    ASSERT_TRUE(File.Save(loaded));
    const std::string saved = ReadFile(Path);
    for (const char* kept : {"\nSiteKnown=1\n", "\nSiteLatitude=35.68\n", "\nSiteLongitude=+13969\n",
                             "\nAlwaysOnTop=-0\n", "\nNightVision=1\n"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in\n" << saved;
    loaded.alwaysOnTop = 1;
    ASSERT_TRUE(File.Save(loaded));
    EXPECT_NE(ReadFile(Path).find("\nAlwaysOnTop=1\n"), std::string::npos) << "a changed one is written";

    // Once the user sets a site of their own, and turns it off, both are written.
    loaded.siteKnown = 1;
    loaded.siteLatitude = -3345;
    ASSERT_TRUE(File.Save(loaded));
    loaded.siteKnown = 0;
    ASSERT_TRUE(File.Save(loaded));
    EXPECT_NE(ReadFile(Path).find("\nSiteKnown=0\nSiteLatitude=-3345\n"), std::string::npos) << ReadFile(Path);
}

// The texts added later are written only once set, round-trip, and a
// hand-edited one too long to hold keeps its bytes until it is changed.
TEST_F(SettingsFileTest, TheSitesAndZonesTextsRoundTripAndKeepWhatTheyCannotHold) {
    const Settings old = LoadFrom("[Kestrane]\nRadio1=1\n");
    ASSERT_TRUE(File.Save(old));
    EXPECT_EQ(ReadFile(Path).find("TimeZoneName"), std::string::npos) << "an older file gains no new lines";
    EXPECT_EQ(ReadFile(Path).find("SunLimit"), std::string::npos);

    Settings chosen = old;
    chosen.timeZoneName = "Europe/Vienna";
    chosen.siteName = "Caf\xE9 ; = \"roof\"";  // Windows-1252, with the INI's own characters
    chosen.siteZone = "Asia/Tokyo";
    chosen.sunLimit = -120;
    ASSERT_TRUE(File.Save(chosen));
    EXPECT_EQ(File.Load().settings, chosen);

    const std::string longName(60, 'x');
    WriteFile(Path, "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nSiteName=" + longName + "\n");
    Settings loaded = File.Load().settings;
    EXPECT_EQ(loaded.siteName.view().size(), 48u);
    loaded.alwaysOnTop = 1;
    ASSERT_TRUE(File.Save(loaded));
    EXPECT_NE(ReadFile(Path).find("SiteName=" + longName + "\n"), std::string::npos) << "unchanged, kept whole";
    loaded.siteName = "Home";
    ASSERT_TRUE(File.Save(loaded));
    EXPECT_NE(ReadFile(Path).find("SiteName=Home\n"), std::string::npos);
}

TEST_F(SettingsFileTest, SaveKeepsTheRestOfTheFileAndWritesTheProgramsVersion) {
    const Settings loaded =
        LoadFrom("; my notes\r\n[Other]\r\nkeep=this\r\n\r\n[KESTRANE]\r\n  versionmajor = 1 \r\nVersionMinor=9\r\n"
                 "Unknown=stays\r\nradio1 = 0\r\nRadio4=1\r\n");
    EXPECT_EQ(loaded.versionMajor, 1);
    EXPECT_EQ(loaded.versionMinor, 9);
    EXPECT_TRUE(SavedByOlderVersion(loaded));
    EXPECT_EQ(IconicIntervalSeconds(loaded), 10);
    ASSERT_TRUE(File.Save(loaded));
    const std::string saved = ReadFile(Path);
    for (const char* kept : {"; my notes", "[Other]", "keep=this", "Unknown=stays"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    const Settings reloaded = File.Load().settings;
    EXPECT_EQ(reloaded.versionMajor, 2);
    EXPECT_EQ(reloaded.versionMinor, 6);
    EXPECT_FALSE(SavedByOlderVersion(reloaded));
    EXPECT_EQ(reloaded.every10s, 1);
}

TEST_F(SettingsFileTest, TitlesRoundTripByteForByte) {
    for (const char* title : {"~N  ", "  Mars", "\"quoted\"", "Mars \xB0 caf\xE9 ~C", "a=b;c#d"}) {
        Settings s;
        s.iconTitle = title;
        ASSERT_TRUE(File.Save(s));
        EXPECT_EQ(File.Load().settings.iconTitle.view(), title);
    }
}

TEST_F(SettingsFileTest, LongTitleIsCutTo59Characters) {
    EXPECT_EQ(LoadFrom("[Kestrane]\nIconTitle=" + std::string(500, 'M') + "\n").iconTitle.view(), std::string(59, 'M'));
}

TEST_F(SettingsFileTest, UnwritableFileOrDirectoryFailsAndLeavesTheFileAsItWas) {
    const std::string original = "[Kestrane]\nIconTitle=Kept\n";
    Settings changed = LoadFrom(original);
    changed.iconTitle = "Changed";

    ASSERT_EQ(::chmod(Path.c_str(), 0444), 0);
    EXPECT_FALSE(File.Save(changed)) << "read-only file";
    EXPECT_EQ(ReadFile(Path), original);

    ASSERT_EQ(::chmod(Path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(Scratch.Path().c_str(), 0555), 0);
    EXPECT_FALSE(File.Save(changed)) << "read-only directory";
    EXPECT_EQ(ReadFile(Path), original);
    ASSERT_EQ(::chmod(Scratch.Path().c_str(), 0755), 0);

    EXPECT_FALSE(SettingsFile(Scratch.File("missing-dir/KESTRANE.INI")).Save(changed)) << "no such directory";
}

TEST_F(SettingsFileTest, BadFilesLoadAsDefaults) {
    const std::string cases[] = {
        "",
        "IconTitle=no section\n",
        std::string("\x00\xFF\xFE[Kes\x00trane]\n=\n[\n", 17),
        "[Kestrane\nRadio1=0\n",
    };
    for (const auto& contents : cases) EXPECT_EQ(LoadFrom(contents), Settings{}) << contents;

    // A folder, a pipe or a device in the file's place: SettingsBadInput.
}

TEST_F(SettingsFileTest, DuplicatedKeysTakeTheLastValue) {
    EXPECT_EQ(LoadFrom("[Kestrane]\nTimeZoneSelection=3\nTimeZoneSelection=13\n").zoneRow, 13);
}

}  // namespace
}  // namespace kestrane
