// Mars Now's steps through time: an hour of UTC, and a day of the local clock
// that keeps its reading across a change of the clocks.
#include "time_steps.h"

#include <gtest/gtest.h>

#include "core/zone_scope.h"
#include "computer_zone.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

Instant Utc(int y, int mo, int d, int h, int mi, int s = 0) { return *InstantFromUtc({y, mo, d, h, mi, double(s)}); }
std::string Text(const Result<Instant>& instant) { return instant ? FormatReading(UtcToSecond(*instant)) : instant.reason(); }

TEST(TimeSteps, AnHourIsAnHourOfUtcAcrossDaysYearsAndALeapSecond) {
    const struct {
        Instant from;
        int hours;
        const char* to;
    } cases[] = {
        {Utc(2025, 12, 31, 23, 30), 1, "2026-01-01 00:30:00"},
        {Utc(2025, 3, 1, 0, 30), -1, "2025-02-28 23:30:00"},
        {Utc(2024, 3, 1, 0, 30), -1, "2024-02-29 23:30:00"},
        // From within a leap second: read as the second before it.
        {Utc(2016, 12, 31, 23, 59, 60), 1, "2017-01-01 00:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(StepHours(c.from, c.hours)), c.to) << c.hours;
}

TEST(TimeSteps, ADayKeepsTheLocalClockAcrossAChangeOfTheClocks) {
    const ZoneScope scope("America/New_York");
    const Zone zone = ComputerZone();
    const struct {
        Instant from;
        int days;
        const char* to;
    } cases[] = {
        // 22:00 EST on Saturday to 22:00 EDT on Sunday: 23 hours.
        {Utc(2025, 3, 9, 3, 0), 1, "2025-03-10 02:00:00"},
        // Back over the autumn change: 25 hours.
        {Utc(2025, 11, 3, 3, 0), -1, "2025-11-02 02:00:00"},
        // 02:30 on the day the clocks skip it does not exist: 24 hours.
        {Utc(2025, 3, 8, 7, 30), 1, "2025-03-09 07:30:00"},
        // No change: a day is 24 hours.
        {Utc(2025, 6, 1, 12, 0), 7, "2025-06-08 12:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(StepLocalDays(c.from, c.days, zone)), c.to) << c.to;
}

TEST(TimeSteps, ThePlannersChoicesFromAHandEditedFile) {
    const struct {
        std::int16_t target, days;
        double longitude;
        int planDays;
    } cases[] = {
        {2900, 7, 290.0, 7}, {0, 1, 0.0, 1}, {3600, 366, 0.0, 366}, {3599, 30, 359.9, 30},
        // Out of range: the defaults.
        {-1, 0, 290.0, 7}, {3601, 367, 290.0, 7}, {-32768, -5, 290.0, 7},
    };
    for (const auto& c : cases) {
        Settings s;
        s.marsNowTarget = c.target;
        s.marsNowDays = c.days;
        EXPECT_DOUBLE_EQ(TargetLongitudeOf(s), c.longitude) << c.target;
        EXPECT_EQ(PlanDaysOf(s), c.planDays) << c.days;
    }
}

}  // namespace
}  // namespace kestrane
