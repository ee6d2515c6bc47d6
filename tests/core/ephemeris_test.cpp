// Reference values: the hand-worked example for 1 January 2000 12:00 UT and
// the further dates listed in tests/data/README.md.
#include "ephemeris.h"

#include <gtest/gtest.h>

#include "julian_day.h"
#include "printed_digits.h"

namespace kestrane {
namespace {

struct Computed {
    JulianDaySteps time;
    ClassicMeridian meridian;
};

Computed ComputeAt(int year, int month, int day, int hour, int minute, int second, double offset) {
    const JulianDaySteps time = ComputeJulianDay(MakeCivilTime(year, month, day, hour, minute, second), offset);
    return {time, ComputeClassicMeridian(time)};
}

TEST(Ephemeris, EveryStepOfTheJ2000ExampleMatchesToSixDecimals) {
    const ClassicMeridian m = ComputeAt(2000, 1, 1, 12, 0, 0, 0.0).meridian;
    const MeridianSteps& w = m.steps;
    const struct {
        const char* name;
        double value;
        const char* expected;
    } steps[] = {
        {"M", w.meanAnomaly, "19.412480"},
        {"nu", w.trueAnomaly, "22.970220"},
        {"l", w.helioLongitude, "359.011060"},
        {"r", w.radiusVector, "1.390755"},
        {"psi (radians)", w.helioLatitudeRadians, "-0.024945"},
        {"l'", w.projectedLongitude, "-0.974278"},
        {"r'", w.projectedRadius, "1.390322"},
        {"Earth M", w.earthMeanAnomaly, "357.517160"},
        {"Earth nu", w.earthTrueAnomaly, "357.434208"},
        {"Lh", w.earthHelioLongitude, "460.381398"},
        {"R", w.earthRadiusVector, "0.983306"},
        {"lambda", w.geoLongitude, "-32.300942"},
        {"beta", w.geoLatitude, "-1.071760"},
        {"alpha", w.rightAscension, "330.263900"},
        {"delta", w.declination, "-13.278385"},
        {"Delta", w.distance, "1.854807"},
        {"W", w.primeMeridian, "176.868000"},
        {"W'", w.lightTimePrimeMeridian, "173.109092"},
        {"DE", w.subEarthLatitude, "-22.955046"},
        {"C", w.projectionC, "-0.230262"},
        {"xi", w.xi, "-76.687503"},
        {"central meridian", m.centralMeridian, "69.796594"},
        {"degrees to transit", m.degreesToTransit, "290.203406"},
    };
    for (const auto& step : steps) EXPECT_EQ(Printed(step.value, 6), step.expected) << step.name;
}

TEST(Ephemeris, FurtherDatesMatchTheirReferenceValues) {
    const struct {
        int year, month, day, hour, minute, second;
        double offset;
        const char* julianDay;
        const char* centralMeridian;
    } cases[] = {
        {1995, 3, 12, 20, 0, 0, 5.0, "2449789.541667", "248.9736"},
        {1997, 2, 28, 23, 30, 15, 5.0, "2450508.687674", "181.2515"},
        {1993, 7, 4, 0, 1, 30, -1.0, "2449172.459375", "55.1612"},
        {2003, 8, 27, 9, 51, 0, 0.0, "2452878.910417", "121.9484"},
        {1992, 11, 9, 0, 0, 0, 0.0, "2448935.500000", "111.3992"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.julianDay);
        const Computed r = ComputeAt(c.year, c.month, c.day, c.hour, c.minute, c.second, c.offset);
        EXPECT_EQ(Printed(r.time.julianDay, 6), c.julianDay);
        EXPECT_EQ(Printed(r.meridian.centralMeridian, 4), c.centralMeridian);
        EXPECT_EQ(r.meridian.degreesToTransit, 360 - r.meridian.centralMeridian);
    }
}

TEST(Ephemeris, SmallPositiveProjectionAddsNoHalfTurn) {
    const MeridianSteps w = ComputeAt(1995, 3, 12, 20, 0, 0, 5.0).meridian.steps;
    EXPECT_EQ(Printed(w.projectionC, 6), "0.001508");
    EXPECT_NEAR(w.xi, -90.0, 0.1);
}

TEST(Ephemeris, ClosestApproachOf2003) {
    EXPECT_EQ(Printed(ComputeAt(2003, 8, 27, 9, 51, 0, 0.0).meridian.steps.distance, 6), "0.371121");
}

TEST(Ephemeris, StaysInRangeOverCenturies) {
    // Samples every 37 hours from 1901 to 2099: the result is always a finite
    // angle in [0, 360].
    const CivilTime start = MakeCivilTime(1901, 1, 1, 0, 0, 0);
    for (long hours = 0; hours < 199L * 365 * 24; hours += 37) {
        // The Julian day is linear in the offset, so it can carry the elapsed time.
        const double cm = ComputeClassicMeridian(ComputeJulianDay(start, static_cast<double>(hours))).centralMeridian;
        ASSERT_GE(cm, 0.0) << hours;
        ASSERT_LE(cm, 360.0) << hours;
    }
}

}  // namespace
}  // namespace kestrane
