// The saved sites: one key each, Site1 ... Site8, read and written as the
// program's own text; and in KESTRANE.INI, where a value nobody changed is
// never rewritten, a hand-edited one least of all.
#include "saved_sites.h"

#include <gtest/gtest.h>

#include <string>

#include "settings_fixture.h"
#include "settings_file.h"

namespace kestrane {
namespace {

SavedSite Site(std::string_view name, int latitude, int longitude, std::string_view zone) {
    SavedSite site;
    site.name = name;
    site.latitude = static_cast<std::int16_t>(latitude);
    site.longitude = static_cast<std::int16_t>(longitude);
    site.zone = zone;
    return site;
}

TEST(SavedSites, EverySiteComesBackFromItsValueAsItWas) {
    const struct {
        SavedSite site;
        const char* value;
    } cases[] = {
        {Site("Tokyo home", 3565, 13974, "Asia/Tokyo"), "3565;13974;Asia/Tokyo;Tokyo home"},
        {Site("Dark site", -3461, -5838, "America/Argentina/Buenos_Aires"),
         "-3461;-5838;America/Argentina/Buenos_Aires;Dark site"},
        {Site("Pole", 9000, -18000, ""), "9000;-18000;;Pole"},
        {Site("a;b=c", 0, 0, "Etc/GMT+5"), "0;0;Etc/GMT+5;a;b=c"},
        {Site("\"quoted\"", 1, 2, "UTC"), "1;2;UTC;\"quoted\""},
        {Site(" blanks ", 1, 2, "UTC"), "1;2;UTC; blanks "},
        {Site("Observatoire \xe0 Saint-V\xe9ran \x80", 4479, 686, "Europe/Paris"),
         "4479;686;Europe/Paris;Observatoire \xe0 Saint-V\xe9ran \x80"},
        {Site(std::string(48, 'x'), 1, 1, "UTC"), nullptr},
    };
    for (const auto& c : cases) {
        const std::string value = SavedSiteValue(c.site);
        if (c.value) {
            EXPECT_EQ(value, c.value);
        }
        const std::optional<SavedSite> back = SavedSiteOf(value);
        ASSERT_TRUE(back) << value;
        EXPECT_EQ(*back, c.site) << value;
    }
}

TEST(SavedSites, ValuesOutOfRangeOrOfAnotherFormAreRefused) {
    const char* cases[] = {
        "",
        "3565;13974;Asia/Tokyo",        // no name
        "3565;13974;Asia/Tokyo;",       // an empty name
        "9001;0;;North of the pole",
        "-9001;0;;South of the pole",
        "0;18001;;Past the date line",
        "0;-18001;;Past the date line",
        "35.65;139.74;Asia/Tokyo;Degrees",  // degrees where hundredths are kept
        "65536;0;;Wraps to zero",
        "+3565;0;;Plus",
        ";0;;No latitude",
        "0;;;No longitude",
        "x;0;;Letters",
        "0;0;Asia/To kyo;Blank in the zone",
        "0;0;Asia/Tokyo\x01;Control in the zone",
        "0;0;UTC;Tab\tin the name",
    };
    for (const char* value : cases) EXPECT_FALSE(SavedSiteOf(value)) << value;
    EXPECT_FALSE(SavedSiteOf("0;0;UTC;" + std::string(49, 'x'))) << "a name longer than the site name may be";
    EXPECT_FALSE(SavedSiteOf("0;0;" + std::string(65, 'A') + ";Long zone"));
}

TEST(SavedSites, KeysRunFromSite1ToSite8) {
    EXPECT_EQ(SavedSiteKey(0), "Site1");
    EXPECT_EQ(SavedSiteKey(SavedSiteCount - 1), "Site8");
}

using SavedSitesFile = SettingsFileFixture;

TEST_F(SavedSitesFile, AnUnreadableValueIsSkippedAndKeptAsItIsWhileOthersChange) {
    const std::string before =
        "[Kestrane]\r\nSite1=3565;13974;Asia/Tokyo;Tokyo home\r\nSite2=35.65;139.74;Asia/Tokyo;Degrees\r\n"
        "Site3=0100;0;;Hand-edited but readable\r\nSite4=\r\n";
    LoadResult loaded = Loaded(before);
    Settings& s = loaded.settings;
    ASSERT_TRUE(s.savedSites[0].site);
    EXPECT_EQ(*s.savedSites[0].site, Site("Tokyo home", 3565, 13974, "Asia/Tokyo"));
    EXPECT_FALSE(s.savedSites[1].site);
    EXPECT_TRUE(s.savedSites[1].unreadable);
    EXPECT_FALSE(s.savedSites[1].free());
    ASSERT_TRUE(s.savedSites[2].site);
    EXPECT_EQ(s.savedSites[2].site->latitude, 100);
    EXPECT_TRUE(s.savedSites[3].free());
    EXPECT_TRUE(s.savedSites[4].free());

    // Saved unchanged: the very bytes, "0100" and the unreadable line included.
    ASSERT_TRUE(File.Save(s));
    const std::string savedUnchanged = ReadFile(Path);
    EXPECT_EQ(savedUnchanged.compare(0, before.size(), before), 0) << savedUnchanged;

    // The user removes Site1 and keeps a new site: it goes to the first free
    // slot's key, and the unreadable line stays.
    s.savedSites[0] = {};
    s.savedSites[3] = {Site("Remote; scope", -3100, 14900, "Australia/Sydney"), false, false};
    ASSERT_TRUE(File.Save(s));
    const std::string after = ReadFile(Path);
    EXPECT_NE(after.find("Site1=\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("Site2=35.65;139.74;Asia/Tokyo;Degrees\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("Site3=0100;0;;Hand-edited but readable\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("Site4=-3100;14900;Australia/Sydney;Remote; scope\r\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("Site5"), std::string::npos) << after;

    const Settings again = File.Load().settings;
    EXPECT_TRUE(again.savedSites[0].free());
    ASSERT_TRUE(again.savedSites[3].site);
    EXPECT_EQ(*again.savedSites[3].site, *s.savedSites[3].site);
}

TEST_F(SavedSitesFile, AFileWithoutSavedSitesGetsNoneOfTheirKeys) {
    const std::string before = "[Kestrane]\nSiteKnown=1\n";
    Settings s = LoadFrom(before);
    for (const SavedSiteSlot& slot : s.savedSites) EXPECT_EQ(slot, SavedSiteSlot{});
    ASSERT_TRUE(File.Save(s));
    EXPECT_EQ(ReadFile(Path).find("Site1"), std::string::npos);
}

}  // namespace
}  // namespace kestrane
