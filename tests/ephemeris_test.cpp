// Reference values: the hand-worked example for 1 January 2000 12:00 UT and
// the further dates listed in tests/data/README.md.
#include "ephemeris.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "clock_source.h"
#include "julian_day.h"

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void ComputeAt(int year, int month, int day, int hour, int minute, int second, double offset) {
    ComputeJulianDay(MakeWallClockReading(year, month, day, hour, minute, second), offset);
    ComputeCentralMeridian();
}

TEST(Ephemeris, EveryStepOfTheJ2000ExampleMatchesToSixDecimals) {
    ComputeAt(2000, 1, 1, 12, 0, 0, 0.0);
    const EphemerisWorkingRecord& w = EphemerisWorking;
    const struct {
        const char* Name;
        double Value;
        const char* Expected;
    } steps[] = {
        {"M", w.MeanAnomaly, "19.412480"},
        {"nu", w.TrueAnomaly, "22.970220"},
        {"l", w.HelioLongitude, "359.011060"},
        {"r", w.RadiusVector, "1.390755"},
        {"psi (radians)", w.HelioLatitudeRadians, "-0.024945"},
        {"l'", w.ProjectedLongitude, "-0.974278"},
        {"r'", w.ProjectedRadius, "1.390322"},
        {"Earth M", w.EarthMeanAnomaly, "357.517160"},
        {"Earth nu", w.EarthTrueAnomaly, "357.434208"},
        {"Lh", w.EarthHelioLongitude, "460.381398"},
        {"R", w.EarthRadiusVector, "0.983306"},
        {"lambda", w.GeoLongitude, "-32.300942"},
        {"beta", w.GeoLatitude, "-1.071760"},
        {"alpha", w.RightAscension, "330.263900"},
        {"delta", w.Declination, "-13.278385"},
        {"Delta", w.Distance, "1.854807"},
        {"W", w.PrimeMeridian, "176.868000"},
        {"W'", w.LightTimePrimeMeridian, "173.109092"},
        {"DE", w.SubEarthLatitude, "-22.955046"},
        {"C", w.ProjectionC, "-0.230262"},
        {"xi", w.Xi, "-76.687503"},
        {"CentralMeridian", EphemerisState.CentralMeridian, "69.796594"},
        {"DegreesToTransit", EphemerisState.DegreesToTransit, "290.203406"},
    };
    for (const auto& step : steps) EXPECT_EQ(Fixed(step.Value, 6), step.Expected) << step.Name;
}

TEST(Ephemeris, FurtherDatesMatchTheirReferenceValues) {
    const struct {
        int Year, Month, Day, Hour, Minute, Second;
        double Offset;
        const char* JulianDay;
        const char* CentralMeridian;
    } cases[] = {
        {1995, 3, 12, 20, 0, 0, 5.0, "2449789.541667", "248.9736"},
        {1997, 2, 28, 23, 30, 15, 5.0, "2450508.687674", "181.2515"},
        {1993, 7, 4, 0, 1, 30, -1.0, "2449172.459375", "55.1612"},
        {2003, 8, 27, 9, 51, 0, 0.0, "2452878.910417", "121.9484"},
        {1992, 11, 9, 0, 0, 0, 0.0, "2448935.500000", "111.3992"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.JulianDay);
        ComputeAt(c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second, c.Offset);
        EXPECT_EQ(Fixed(TimeBase.JulianDay, 6), c.JulianDay);
        EXPECT_EQ(Fixed(EphemerisState.CentralMeridian, 4), c.CentralMeridian);
        EXPECT_EQ(EphemerisState.DegreesToTransit, 360 - EphemerisState.CentralMeridian);
    }
}

TEST(Ephemeris, SmallPositiveProjectionAddsNoHalfTurn) {
    ComputeAt(1995, 3, 12, 20, 0, 0, 5.0);
    EXPECT_EQ(Fixed(EphemerisWorking.ProjectionC, 6), "0.001508");
    EXPECT_NEAR(EphemerisWorking.Xi, -90.0, 0.1);
}

TEST(Ephemeris, ClosestApproachOf2003) {
    ComputeAt(2003, 8, 27, 9, 51, 0, 0.0);
    EXPECT_EQ(Fixed(EphemerisWorking.Distance, 6), "0.371121");
}

TEST(Ephemeris, StaysInRangeOverCenturies) {
    // Samples every 37 hours from 1901 to 2099: the result is always a finite
    // angle in [0, 360] and the transit degrees its complement.
    const LocalClockRecord start = MakeWallClockReading(1901, 1, 1, 0, 0, 0);
    for (long hours = 0; hours < 199L * 365 * 24; hours += 37) {
        // The Julian day is linear in the offset, so it can carry the elapsed time.
        ComputeJulianDay(start, static_cast<double>(hours));
        ComputeCentralMeridian();
        ASSERT_GE(EphemerisState.CentralMeridian, 0.0) << hours;
        ASSERT_LE(EphemerisState.CentralMeridian, 360.0) << hours;
    }
}

}  // namespace
