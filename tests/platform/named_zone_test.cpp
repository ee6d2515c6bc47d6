#include "named_zone.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kestrane {
namespace {

UtcReading Utc(const Result<Instant>& instant) { return UtcToSecond(*instant); }

TEST(NamedZone, ReadsAndShowsLocalTimeBothWays) {
    const struct {
        const char* zone;
        CivilTime local;
        UtcReading utc;
    } cases[] = {
        {"Asia/Tokyo", MakeCivilTime(2026, 12, 18, 10, 0, 0), {2026, 12, 18, 1, 0, 0.0}},
        {"America/New_York", MakeCivilTime(2026, 12, 18, 10, 0, 0), {2026, 12, 18, 15, 0, 0.0}},
        {"America/New_York", MakeCivilTime(2026, 7, 4, 10, 0, 0), {2026, 7, 4, 14, 0, 0.0}},
        {"Asia/Kathmandu", MakeCivilTime(2027, 1, 3, 12, 0, 0), {2027, 1, 3, 6, 15, 0.0}},
        {"America/Santiago", MakeCivilTime(2027, 1, 3, 21, 0, 0), {2027, 1, 4, 0, 0, 0.0}},  // summer, UTC-3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const Result<Zone> zone = NamedZone(c.zone);
        ASSERT_TRUE(zone) << zone.reason();
        EXPECT_EQ(zone->name(), c.zone);
        const Result<Instant> instant = zone->InstantOf(c.local);
        ASSERT_TRUE(instant);
        const UtcReading utc = Utc(instant);
        EXPECT_EQ(utc.day, c.utc.day);
        EXPECT_EQ(utc.hour, c.utc.hour);
        EXPECT_EQ(utc.minute, c.utc.minute);
        EXPECT_EQ(zone->LocalOf(*instant).clock.hour, c.local.hour);
    }
}

TEST(NamedZone, ASkippedReadingIsRefusedAndARepeatedOneIsItsFirst) {
    const Result<Zone> vienna = NamedZone("Europe/Vienna");
    ASSERT_TRUE(vienna);
    const Result<Instant> skipped = vienna->InstantOf(MakeCivilTime(2027, 3, 28, 2, 30, 0));
    ASSERT_FALSE(skipped);
    EXPECT_EQ(skipped.reason(),
              "a time that does not exist in Europe/Vienna: the clocks skip it when summer time begins (UTC+1:00 to UTC+2:00)");
    const Result<Instant> repeated = vienna->InstantOf(MakeCivilTime(2027, 10, 31, 2, 30, 0));
    ASSERT_TRUE(repeated);
    EXPECT_EQ(Utc(repeated).hour, 0) << "still on summer time";
    EXPECT_EQ(vienna->LocalOf(InstantAfter(*repeated, 3600)).clock.hour, 2) << "the hour again, on standard time";
}

// The computer's clock tells which of the two 02:30s it reads: a named zone
// takes that, where its rules agree, and the first occurrence otherwise.
TEST(NamedZone, AReadingThatCarriesItsOffsetIsTakenAtIt) {
    const Result<Zone> vienna = NamedZone("Europe/Vienna");
    ASSERT_TRUE(vienna);
    CivilTime second = MakeCivilTime(2027, 10, 31, 2, 30, 0);
    second.utcOffsetSeconds = 3600;
    EXPECT_EQ(vienna->OffsetOf(second).utOffsetHours, -1.0);
    EXPECT_EQ(Utc(vienna->InstantOf(second)).hour, 1) << "the second 02:30, on standard time";
    second.utcOffsetSeconds = 9 * 3600;  // Tokyo's clock: not one of Vienna's readings
    EXPECT_EQ(vienna->OffsetOf(second).utOffsetHours, -2.0) << "the zone's own first occurrence";
}

// A Qt that reads TZDIR must meet the same check: a FIFO there never hangs it.
TEST(NamedZone, AZoneFileUnderTzdirIsCheckedToo) {
    const std::string folder = ::testing::TempDir() + "/tzdir-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder + "/Asia");
    ASSERT_EQ(::mkfifo((folder + "/Asia/Tokyo").c_str(), 0600), 0);
    ::setenv("TZDIR", folder.c_str(), 1);
    const Result<Zone> zone = NamedZone("Asia/Tokyo");
    ::unsetenv("TZDIR");
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(zone);
    EXPECT_NE(zone.reason().find("not a zone file"), std::string::npos) << zone.reason();
    EXPECT_TRUE(NamedZone("Asia/Tokyo")) << "the system's own file";
}

// Names come from settings files and command lines: nothing but a zone file
// of the database may be opened through one.
TEST(NamedZone, RefusesWhatIsNoDatabaseName) {
    for (const char* name : {"", "../etc/passwd", "/etc/localtime", "Asia//Tokyo", "Asia/Tokyo/", ".hidden",
                             "Asia/../Asia/Tokyo", "Asia/Tokyo\n", "Asia/T okyo", "Mars/Olympus_Mons", "zone1970.tab"}) {
        const Result<Zone> zone = NamedZone(name);
        EXPECT_FALSE(zone) << name;
        if (!zone) {
            EXPECT_NE(zone.reason().find("zone"), std::string::npos) << zone.reason();
        }
    }
}

TEST(NamedZone, TheListHoldsTheDatabasesNames) {
    const std::vector<std::string> names = NamedZoneIds();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* name : {"Asia/Tokyo", "America/Santiago", "Pacific/Honolulu", "Europe/Berlin"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
}  // namespace kestrane
