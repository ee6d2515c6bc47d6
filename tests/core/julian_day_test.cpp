#include "julian_day.h"

#include <gtest/gtest.h>

#include "printed_digits.h"

namespace kestrane {
namespace {

struct JulianDayCase {
    int year, month, day, hour, minute, second;
    double offset;
    double civilYear, civilMonth, centuryTerm, gregorianCorrection;
    const char* dayWithFraction;  // 7 decimals
    const char* julianDay;        // 6 decimals
};

// Hand-worked values; January and February belong to the year before.
const JulianDayCase JulianDayCases[] = {
    {2000, 1, 1, 12, 0, 0, 0.0, 1999, 13, 19, -13, "1.5000000", "2451545.000000"},
    {1995, 3, 12, 20, 0, 0, 5.0, 1995, 3, 19, -13, "13.0416667", "2449789.541667"},
    {1997, 2, 28, 23, 30, 15, 5.0, 1996, 14, 19, -13, "29.1876736", "2450508.687674"},
    {1993, 7, 4, 0, 1, 30, -1.0, 1993, 7, 19, -13, "3.9593750", "2449172.459375"},
    {2000, 3, 1, 0, 0, 0, 0.0, 2000, 3, 20, -13, "1.0000000", "2451604.500000"},
    {2100, 3, 1, 0, 0, 0, 0.0, 2100, 3, 21, -14, "1.0000000", "2488128.500000"},
};

TEST(JulianDay, FollowsTheCalendarShiftAndGregorianCorrection) {
    for (const auto& c : JulianDayCases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const JulianDaySteps t =
            ComputeJulianDay(MakeCivilTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.offset);
        EXPECT_EQ(t.civilYear, c.civilYear);
        EXPECT_EQ(t.civilMonth, c.civilMonth);
        EXPECT_EQ(t.centuryTerm, c.centuryTerm);
        EXPECT_EQ(t.gregorianCorrection, c.gregorianCorrection);
        EXPECT_EQ(Printed(t.dayWithFraction, 7), c.dayWithFraction);
        EXPECT_EQ(Printed(t.julianDay, 6), c.julianDay);
    }
}

TEST(JulianDay, J2000IsTheEpoch) {
    const JulianDaySteps t = ComputeJulianDay(MakeCivilTime(2000, 1, 1, 12, 0, 0), 0.0);
    EXPECT_EQ(t.julianDay, 2451545.0);
    EXPECT_EQ(t.daysSinceJ2000, 0.0);
    EXPECT_EQ(t.centuriesSinceJ2000, 0.0);
}

}  // namespace
}  // namespace kestrane
