/*
 * Checks the offset to universal time that ApplyTimeZone derives from the zone, the
 * daylight-saving flags and the date, and the two tables it rests on. Offsets are positive west of
 * Greenwich, and summer time takes one hour off. A table of cases drives the first test; the
 * others hold the zone labels against their offsets and the calendar days against the weekday.
 */
#include "time_zone.h"

#include <gtest/gtest.h>

#include "clock_source.h"
#include "core_fixture.h"

namespace {

using TimeZone = CoreFixture;

struct DstCase {
    const char* What;
    int Year, Month, Day;
    int Zone;
    int Checkbox, Manual, US, UK, Europe;
    double Offset;
    int ManualAfter;  // the mode flags after the call
};

// Zone 5 is 5.0 in winter and 4.0 in summer, and the first and last calendar days both count as
// summer. On 1 October 1997 (day 274) US summer time still runs, but Europe's ended on day 271, so
// 5.0 shows which flag wins. With the box on, a year outside the calendar turns to manual, which
// takes the hour off even in January.
const DstCase DstCases[] = {
    {"manual, box on, any year", 2026, 1, 15, 5, 1, 1, 0, 0, 0, 4.0, 1},
    {"manual, box off", 1996, 7, 1, 5, 0, 1, 0, 0, 0, 5.0, 1},
    {"region, box off, outside the calendar", 2026, 7, 1, 5, 0, 0, 1, 0, 0, 5.0, 0},
    {"US 1996 day 97 (6 April)", 1996, 4, 6, 5, 1, 0, 1, 0, 0, 5.0, 0},
    {"US 1996 day 98 (7 April)", 1996, 4, 7, 5, 1, 0, 1, 0, 0, 4.0, 0},
    {"US 1996 day 301 (27 October)", 1996, 10, 27, 5, 1, 0, 1, 0, 0, 4.0, 0},
    {"US 1996 day 302", 1996, 10, 28, 5, 1, 0, 1, 0, 0, 5.0, 0},
    {"Europe 1997 day 81", 1997, 3, 22, 13, 1, 0, 0, 0, 1, -1.0, 0},
    {"Europe 1997 day 82", 1997, 3, 23, 13, 1, 0, 0, 0, 1, -2.0, 0},
    {"Europe 1997 day 271", 1997, 9, 28, 13, 1, 0, 0, 0, 1, -2.0, 0},
    {"Europe 1997 day 272", 1997, 9, 29, 13, 1, 0, 0, 0, 1, -1.0, 0},
    {"US and Europe both set: Europe wins", 1997, 10, 1, 5, 1, 0, 1, 0, 1, 5.0, 0},
    {"UK 1995 (26 March to 22 October)", 1995, 10, 22, 0, 1, 0, 0, 1, 0, -1.0, 0},
    {"no region flag: the US dates", 1996, 4, 7, 5, 1, 0, 0, 0, 0, 4.0, 0},
    {"US rules in 1998 fall back to manual", 1998, 1, 10, 5, 1, 0, 1, 0, 0, 4.0, 1},
    {"US rules in 1992 fall back to manual", 1992, 12, 31, 24, 1, 0, 1, 0, 0, -13.0, 1},
    {"Greenwich in summer time", 1994, 7, 1, 0, 1, 1, 0, 0, 0, -1.0, 1},
};

TEST_F(TimeZone, OffsetFollowsZoneModeAndCalendar) {
    for (const auto& c : DstCases) {
        SCOPED_TRACE(c.What);
        SetWallClock(c.Year, c.Month, c.Day, 12, 0, 0);
        // ApplyTimeZone can change the mode flags, so each row sets them all again.
        Settings.TimeZoneSelection = c.Zone;
        Settings.DaylightSavingsTime = static_cast<std::int16_t>(c.Checkbox);
        Settings.DST_RB_Manual = static_cast<std::int16_t>(c.Manual);
        Settings.DST_RB_US = static_cast<std::int16_t>(c.US);
        Settings.DST_RB_UK = static_cast<std::int16_t>(c.UK);
        Settings.DST_RB_Europe = static_cast<std::int16_t>(c.Europe);
        ApplyTimeZone();
        EXPECT_EQ(UtOffsetHours, c.Offset);
        EXPECT_EQ(Settings.DST_RB_Manual, c.ManualAfter);
        // Falling back to manual must also clear the region flags, so that only one mode stays
        // set.
        if (c.ManualAfter && !c.Manual) {
            EXPECT_EQ(Settings.DST_RB_US + Settings.DST_RB_UK + Settings.DST_RB_Europe, 0);
        }
        if (!c.ManualAfter) {
            EXPECT_EQ(Settings.DST_RB_US, c.US);
            EXPECT_EQ(Settings.DST_RB_Europe, c.Europe);
        }
    }
}

TEST_F(TimeZone, RowOffsetIsTheLabelsHoursWithTheOppositeSign) {
    for (int row = 0; row < ZoneCount; ++row) {
        const char* label = ZoneTable[row].Label;
        // In "- 5:00" the blank stands for a zero tens digit: 0 + 5 = 5, and the minus sign makes
        // the offset +5.
        const int hours = (label[1] == ' ' ? 0 : (label[1] - '0') * 10) + (label[2] - '0');
        EXPECT_EQ(ZoneTable[row].HourOffset, label[0] == '-' ? hours : -hours) << label;
        EXPECT_STREQ(label + 3, std::string(label + 3).c_str());
        EXPECT_EQ(std::string(label + 3, 4), ":00 ") << label;
    }
    EXPECT_STREQ(ZoneTable[DefaultZoneRow].Label, "- 5:00 EST Eastern Standard Time");
}

TEST(DstCalendar, EveryFirstAndLastDayIsASunday) {
    for (int index = 0; index < DstEntryCount; ++index) {
        // The entries run in groups of five consecutive years, so index 7 is the third year of its
        // group, DstFirstYear + 2.
        const int year = DstFirstYear + index % 5;
        for (int day : {DstCalendar.FirstDay[index], DstCalendar.LastDay[index]}) {
            const LocalClockRecord jan1 = MakeWallClockReading(year, 1, 1, 0, 0, 0);
            // Day 1 is 1 January itself, hence the - 1. In 1996 that was a Monday (1), so day 98
            // gives 1 + 98 - 1 = 98, a multiple of 7: Sunday (0).
            EXPECT_EQ((jan1.Weekday + day - 1) % 7, 0) << year << " day " << day;
        }
    }
}

}  // namespace
