#include "update_cycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core_fixture.h"
#include "ephemeris_state.h"

namespace {

using UpdateCycle = CoreFixture;

TEST(RealTimeFrame, SectorBoundariesAreStrict) {
    const double justAbove = 1e-9;
    const struct {
        double CentralMeridian;
        int Normal, Reverse;
    } cases[] = {
        {0.0, 1, 1},
        {11.25, 1, 1},
        {11.25 + justAbove, 2, 16},
        {69.796594, 4, 14},
        {180.0, 9, 9},
        {348.75, 16, 2},
        {348.75 + justAbove, 1, 1},
        {360.0, 1, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealTimeFrame(c.CentralMeridian, true), c.Normal) << c.CentralMeridian;
        EXPECT_EQ(RealTimeFrame(c.CentralMeridian, false), c.Reverse) << c.CentralMeridian;
    }
}

TEST(RealTimeFrame, NormalFrameIsTheNearestMultipleOf22AndAHalfDegrees) {
    for (int frame = 1; frame <= FrameCount; ++frame) {
        const double centre = (frame - 1) * 22.5;
        EXPECT_EQ(RealTimeFrame(centre + 11.0, true), frame);
        EXPECT_EQ(RealTimeFrame(std::fmod(centre - 11.0 + 360.0, 360.0), true), frame);
    }
}

TEST(TransitTable, CountsDownToTheNextTransit) {
    const struct {
        double DegreesToTransit;
        int Entry;
    } cases[] = {
        {290.203406, 1190},  // 19.849 h: 19 h 50 min
        {360.0, 1477},       // 24.623 h: 24 h 37 min
        {0.01, 0},
        {0.0, 0},            // a transit right now; the table is full after one entry
    };
    for (const auto& c : cases) {
        BuildTransitTable(c.DegreesToTransit);
        EXPECT_EQ(TransitTable[0], c.Entry) << c.DegreesToTransit;
        EXPECT_EQ(TransitTable[1], -1) << c.DegreesToTransit;
    }
}

TEST_F(UpdateCycle, J2000ExampleFillsEveryRecord) {
    Settings.Radio1 = 1;
    UpdateTick();
    EXPECT_EQ(std::string(EphemerisState.ClockText), "Sat Jan 01 12:00:00 2000\n");
    EXPECT_EQ(std::string(EphemerisState.MeridianText), "Current Meridian....: 69.796594\xB0\r\n");
    EXPECT_EQ(TransitTable[0], 1190);
    EXPECT_EQ(TransitTable[1], -1);
    EXPECT_EQ(RotationFrame, 4);
    EXPECT_EQ(std::string(CurrentIconName), "MARS04");
    EXPECT_EQ(std::string(CurrentTitle), "Mars C.M.=69.80\xB0");
    EXPECT_EQ(RepaintPending, 1);

    Settings.RBNormal = 0;
    UpdateTick();
    EXPECT_EQ(RotationFrame, 14);
    EXPECT_EQ(std::string(CurrentIconName), "MARS14");
}

TEST_F(UpdateCycle, DayOfMonthIsZeroPadded) {
    SetWallClock(1994, 3, 3, 7, 5, 9);
    UpdateTick();
    EXPECT_EQ(std::string(EphemerisState.ClockText), "Thu Mar 03 07:05:09 1994\n");
}

TEST_F(UpdateCycle, AnimationStepsAndWraps) {
    Settings.Radio1 = 0;
    Settings.Radio2 = 1;
    const struct {
        int Normal;
        int Start;
        int Expected[4];
    } cases[] = {{1, 15, {16, 1, 2, 3}}, {0, 2, {1, 16, 15, 14}}};
    for (const auto& c : cases) {
        Settings.RBNormal = static_cast<std::int16_t>(c.Normal);
        RotationFrame = static_cast<std::uint8_t>(c.Start);
        for (int expected : c.Expected) {
            UpdateTick();
            EXPECT_EQ(RotationFrame, expected);
        }
    }
}

TEST_F(UpdateCycle, IconNameIsReloadedOnlyWhenTheFrameChangesInRealTime) {
    Settings.Radio1 = 1;
    UpdateTick();
    ASSERT_EQ(std::string(CurrentIconName), "MARS04");
    CurrentIconName[0] = '\0';
    AdvanceWallClock(1);
    UpdateTick();
    EXPECT_EQ(std::string(CurrentIconName), "") << "same frame: no reload";

    Settings.Radio1 = 0;
    for (int tick = 0; tick < 3; ++tick) {
        CurrentIconName[0] = '\0';
        UpdateTick();
        EXPECT_NE(std::string(CurrentIconName), "") << "animation reloads every tick";
    }
}

TEST_F(UpdateCycle, CalendarFieldsAreRefreshedInTheFirstTwoMinutesAfterMidnight) {
    const struct {
        int Hour, Minute, Second;
        bool Refreshed;
    } cases[] = {
        {0, 0, 30, true},
        {0, 1, 59, true},
        {0, 2, 0, false},
        {23, 59, 59, false},
    };
    for (const auto& c : cases) {
        CalendarFields = CalendarFieldsRecord{};
        SetWallClock(2001, 6, 1, c.Hour, c.Minute, c.Second);
        UpdateTick();
        EXPECT_EQ(std::string(CalendarFields.MonthName) == "June", c.Refreshed)
            << c.Hour << ":" << c.Minute << ":" << c.Second;
    }
}

TEST_F(UpdateCycle, ClockFollowsJumpsBackAndForth) {
    // A clock set back or forward by hours, across midnight, to 1901 and 2099:
    // every record follows and stays in range.
    const struct {
        int Year, Month, Day, Hour, Minute;
    } readings[] = {
        {2026, 12, 16, 23, 59}, {2026, 12, 17, 0, 0}, {2026, 12, 16, 3, 0},
        {1901, 1, 1, 0, 0},     {2099, 12, 31, 23, 59}, {1996, 4, 7, 2, 30},
    };
    for (const auto& r : readings) {
        SetWallClock(r.Year, r.Month, r.Day, r.Hour, r.Minute, 0);
        UpdateTick();
        EXPECT_GE(EphemerisState.CentralMeridian, 0.0);
        EXPECT_LE(EphemerisState.CentralMeridian, 360.0);
        EXPECT_GE(TransitTable[0], 0);
        EXPECT_LE(TransitTable[0], 1477);
        EXPECT_GE(RotationFrame, 1);
        EXPECT_LE(RotationFrame, 16);
        EXPECT_EQ(EphemerisState.SampleHour, r.Hour);
    }
}

}  // namespace
