// How far the classic method strays from the precise ephemeris over the
// years both cover: a change to either shows as a new worst case.
#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "civil_time.h"
#include "ephemeris.h"
#include "instant.h"
#include "julian_day.h"
#include "mars_observation.h"

namespace kestrane {
namespace {

TEST(ClassicMethod, StaysWithinItsMeasuredWorstOfThePreciseOneFrom1900To2100) {
    // Every 2.3 days at hours that wander through the day: the error follows
    // the two orbits (the worst near the perihelic oppositions) and the
    // rotation, so the sampling sees its peaks within some 0.01 degrees.
    double worst = 0, sum = 0;
    int count = 0, worstYear = 0;
    for (double day = 0.0; day < 73047.0; day += 2.3 + 0.0417) {
        const double jd = 2415021.0 + day;  // 1900-01-01 12:00 UT onwards
        int year, month, dayOfMonth;
        double fraction;
        ASSERT_EQ(eraJd2cal(jd, 0.0, &year, &month, &dayOfMonth, &fraction), 0);
        const int seconds = static_cast<int>(fraction * 86400);
        const CivilTime civil = MakeCivilTime(year, month, dayOfMonth, seconds / 3600, seconds / 60 % 60, seconds % 60);
        const UtcReading utc = {year, month, dayOfMonth, seconds / 3600, seconds / 60 % 60, double(seconds % 60)};
        const Result<MarsObservation> precise = ObserveMarsAt(*InstantFromUtc(utc));
        ASSERT_TRUE(precise);
        const double classic = ComputeClassicMeridian(ComputeJulianDay(civil, 0)).centralMeridian;
        const double error = std::fabs(std::remainder(classic - precise->centralMeridian, 360.0));
        sum += error;
        ++count;
        if (error > worst) worst = error, worstYear = year;
    }
    RecordProperty("worst_degrees", std::to_string(worst));
    RecordProperty("worst_year", worstYear);
    // Measured: 2.3797 degrees at worst (in 1941), 0.404 on average.
    EXPECT_GT(worst, 2.375);
    EXPECT_LT(worst, 2.385);
    EXPECT_NEAR(sum / count, 0.404, 0.001);
}

}  // namespace
}  // namespace kestrane
