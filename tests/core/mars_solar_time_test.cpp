// Reference values: the two worked examples of the Mars24 "Algorithm and
// Worked Examples" page (NASA GISS); tests/data/README.md names the source.
#include "mars_solar_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mars_observation.h"

namespace kestrane {
namespace {

struct WorkedExample {
    const char* name;
    double jdTT;  // A-5, from the example's UTC and TT - UTC = 64.184 s
    double westLongitude;
    double meanAnomaly, fictitiousMeanSun, perturbers, equationOfCenter, solarLongitude, equationOfTime;
    double meanSolarTime, localTrueSolarTime;
};

// The page prints five decimals; its JD TT for the second example is
// 2453008.07471, taken here at full length from 2004-01-03 13:46:31 UTC.
constexpr WorkedExample Examples[] = {
    {"2000-01-06 00:00:00 UTC, 0 W", 2451549.5 + 64.184 / 86400.0, 0.0, 21.74558, 272.74566, 0.00142, 4.44193,
     277.18758, -5.18774, 23.99425, 23.64840},
    {"2004-01-03 13:46:31 UTC, 184.702 W", 2453008.5 - (10.0 * 3600.0 + 13.0 * 60.0 + 29.0 - 64.184) / 86400.0,
     184.702, 66.06858, 317.09457, 0.01614, 10.22959, 327.32416, -12.77553, 13.16537, 0.00025},
};

TEST(MarsSolarTime, ReproducesTheWorkedExamplesStepByStep) {
    for (const WorkedExample& e : Examples) {
        SCOPED_TRACE(e.name);
        const MarsSolarTime m = MarsSolarTimeAt({e.jdTT, 0.0});
        // Half a unit of the printed fifth decimal, and the rounding of the
        // second example's JD TT (0.5e-5 day) where the quantity moves fast.
        EXPECT_NEAR(m.meanAnomaly, e.meanAnomaly, 1e-5);
        EXPECT_NEAR(m.fictitiousMeanSun, e.fictitiousMeanSun, 1e-5);
        EXPECT_NEAR(m.perturbers, e.perturbers, 1e-5);
        EXPECT_NEAR(m.equationOfCenter, e.equationOfCenter, 1e-5);
        EXPECT_NEAR(m.solarLongitude, e.solarLongitude, 1e-5);
        EXPECT_NEAR(m.equationOfTime, e.equationOfTime, 1e-5);
        EXPECT_NEAR(m.meanSolarTime, e.meanSolarTime, 3e-5);
        EXPECT_NEAR(LocalTrueSolarTime(m, e.westLongitude), e.localTrueSolarTime, 8e-5);
    }
}

TEST(MarsSolarTime, StaysOnTheClockFaceAndKeepsTime) {
    // Past midnight: the second example's LTST is 0.00025 h, a step west
    // of the sub-solar meridian is just before it, never 24.
    const MarsSolarTime m = MarsSolarTimeAt({2453008.07471, 0.0});
    const double justBefore = LocalTrueSolarTime(m, 184.702 + 0.01);
    EXPECT_GT(justBefore, 23.99);
    EXPECT_LT(justBefore, 24.0);
    // One sol on: the same clock reading.
    const MarsSolarTime later = MarsSolarTimeAt({2453008.07471 + 1.0274912517, 0.0});
    EXPECT_NEAR(later.meanSolarTime, m.meanSolarTime, 1e-6);
}

TEST(MarsSolarTime, AgreesWithTheSunOverThePreciseEphemeris) {
    // The true solar time at a meridian is 12 h plus the sub-solar
    // point's lead over it. Mars24's analytic Sun against the ephemeris' and
    // the IAU rotation: measured worst 0.00085 h (3.1 s) over 1900-2100.
    double worst = 0;
    for (double d = 0.37; d < 73049.0; d += 97.3) {
        const TerrestrialTime t = {2415020.5, d};
        const MarsObservation o = ObserveMars(t);
        const double lightLeft = o.lightTimeMinutes / 1440.0;
        const double ltst = LocalTrueSolarTime(MarsSolarTimeAt({t.jd1, t.jd2 - lightLeft}), o.centralMeridian);
        const double fromSun = 12.0 + (o.subSolarLongitude - o.centralMeridian) / 15.0;
        worst = std::max(worst, std::fabs(std::remainder(ltst - fromSun, 24.0)));
    }
    EXPECT_LT(worst, 0.0009);
    RecordProperty("worst_hours", std::to_string(worst));
}

}  // namespace
}  // namespace kestrane
