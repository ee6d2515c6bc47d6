#include "julian_day.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "clock_source.h"

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct JulianDayCase {
    int Year, Month, Day, Hour, Minute, Second;
    double Offset;
    double CivilYear, CivilMonth, CenturyTerm, GregorianCorrection;
    const char* DayWithFraction;  // 7 decimals
    const char* JulianDay;        // 6 decimals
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
        SCOPED_TRACE(testing::Message() << c.Year << "-" << c.Month << "-" << c.Day);
        ComputeJulianDay(MakeWallClockReading(c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second), c.Offset);
        EXPECT_EQ(TimeBase.CivilYear, c.CivilYear);
        EXPECT_EQ(TimeBase.CivilMonth, c.CivilMonth);
        EXPECT_EQ(TimeBase.CenturyTerm, c.CenturyTerm);
        EXPECT_EQ(TimeBase.GregorianCorrection, c.GregorianCorrection);
        EXPECT_EQ(Fixed(TimeBase.DayWithFraction, 7), c.DayWithFraction);
        EXPECT_EQ(Fixed(TimeBase.JulianDay, 6), c.JulianDay);
    }
}

TEST(JulianDay, J2000IsTheEpoch) {
    ComputeJulianDay(MakeWallClockReading(2000, 1, 1, 12, 0, 0), 0.0);
    EXPECT_EQ(TimeBase.JulianDay, 2451545.0);
    EXPECT_EQ(TimeBase.DaysSinceJ2000, 0.0);
    EXPECT_EQ(TimeBase.CenturiesSinceJ2000, 0.0);
    EXPECT_EQ(TimeBase.DegreesPerRadian, 57.29578);
}

}  // namespace
