// Local readings and instants, both ways, in the computer's zone where the
// clocks skip or repeat: the computer's zone data (tzdata) is the outside authority.
#include "computer_zone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/zone_scope.h"
#include "reading_text.h"

namespace kestrane {
namespace {

Instant At(const UtcReading& utc) { return *InstantFromUtc(utc); }

// The return to standard time repeats a stretch of readings: a reading is its
// first occurrence, and each of the two instants reads back as itself.
TEST(ComputerZone, TheRepeatedHourBothWays) {
    const struct {
        const char* tz;
        CivilTime local;
        UtcReading first, second;
        double firstOffset, secondOffset;  // hours, positive west
    } cases[] = {
        {"America/New_York", MakeCivilTime(2026, 11, 1, 1, 30, 0), {2026, 11, 1, 5, 30, 0}, {2026, 11, 1, 6, 30, 0}, 4, 5},
        {"Europe/London", MakeCivilTime(2026, 10, 25, 1, 30, 0), {2026, 10, 25, 0, 30, 0}, {2026, 10, 25, 1, 30, 0}, -1, 0},
        // Lord Howe Island moves its clocks by half an hour.
        {"Australia/Lord_Howe", MakeCivilTime(2026, 4, 5, 1, 45, 0), {2026, 4, 4, 14, 45, 0}, {2026, 4, 4, 15, 15, 0},
         -11, -10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        const ZoneScope scope(c.tz);
        const Zone zone = ComputerZone();
        const Result<Instant> instant = zone.InstantOf(c.local);
        ASSERT_TRUE(instant) << instant.reason();
        EXPECT_EQ(Text(instant->utc), Text(c.first)) << "the first occurrence";

        const LocalReading first = zone.LocalOf(At(c.first));
        const LocalReading second = zone.LocalOf(At(c.second));
        EXPECT_EQ(Text(first.clock), Text(c.local));
        EXPECT_EQ(Text(second.clock), Text(c.local));
        EXPECT_EQ(first.utOffsetHours, c.firstOffset);
        EXPECT_EQ(second.utOffsetHours, c.secondOffset);
    }
}

// A skipped reading is refused with its real cause: summer time, or a new
// standard offset (Nepal moved from UTC+5:30 to UTC+5:45 at the start of 1986).
TEST(ComputerZone, ASkippedReadingIsRefusedWithItsCause) {
    const struct {
        const char* tz;
        CivilTime local;
        const char* says;
    } cases[] = {
        {"America/New_York", MakeCivilTime(2026, 3, 8, 2, 30, 0),
         "the clocks skip it when summer time begins (UTC-5:00 to UTC-4:00)"},
        {"Asia/Kathmandu", MakeCivilTime(1986, 1, 1, 0, 10, 0),
         "the clocks skip it when the zone's standard offset changes (UTC+5:30 to UTC+5:45)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        const ZoneScope scope(c.tz);
        const Result<Instant> instant = ComputerZone().InstantOf(c.local);
        ASSERT_FALSE(instant);
        EXPECT_NE(instant.reason().find(c.says), std::string::npos) << instant.reason();
    }
}

// A leap second is a reading of its own on every clock, and reads back as one.
TEST(ComputerZone, ALeapSecondInAndOut) {
    const ZoneScope scope("Asia/Tokyo");
    CivilTime tokyo = MakeCivilTime(2017, 1, 1, 8, 59, 59);
    tokyo.second = 60;
    for (const Zone& zone : {ComputerZone(), Zone::FixedOffset(-9)}) {
        const Result<Instant> instant = zone.InstantOf(tokyo);
        ASSERT_TRUE(instant) << instant.reason();
        EXPECT_EQ(instant->status, TimeScaleStatus::LeapSecond);
        EXPECT_EQ(Text(instant->utc), "2016-12-31 23:59:60");
        const LocalReading back = zone.LocalOf(*instant);
        EXPECT_EQ(back.clock.second, 60);
        EXPECT_EQ(back.clock.minute, 59);
        EXPECT_EQ(back.utOffsetHours, -9);
    }
    CivilTime noLeap = MakeCivilTime(2016, 12, 31, 23, 59, 59);  // Tokyo's, not UTC's, last minute of the year
    noLeap.second = 60;
    EXPECT_FALSE(ComputerZone().InstantOf(noLeap));
}

}  // namespace
}  // namespace kestrane
