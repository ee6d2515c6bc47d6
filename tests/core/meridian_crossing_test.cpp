// Crossings of a longitude over the central meridian, the clocks at an
// instant and the altitudes over a site. References: a measured crossing
// (ERFA, IAU 2015), bisection on the C.M. and JPL's DE405 geometry in
// tests/data/de405_mars_geometry.csv; see tests/data/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "de405_geometry.h"
#include "mars_observation.h"
#include "meridian_crossing.h"
#include "sky_altitude.h"

namespace kestrane {
namespace {

TerrestrialTime TtOf(const UtcReading& reading) {
    const Result<Instant> c = InstantFromUtc(reading);
    EXPECT_TRUE(c && HasTimeScales(*c));
    return c->tt;
}

double SecondsApart(const TerrestrialTime& a, const TerrestrialTime& b) { return std::fabs(SecondsBetween(a, b)); }

double Wrap180(double d) { return d - 360.0 * std::floor((d + 180.0) / 360.0); }

// The crossing by bisection: C.M. - L goes from below 0 to above 0 within
// the bracket, halved down to a millisecond. Slow and sure, and no rate is assumed.
TerrestrialTime BisectedCrossing(TerrestrialTime low, double highDays, double longitude) {
    TerrestrialTime high = {low.jd1, low.jd2 + highDays};
    while (SecondsBetween(low, high) > 0.001) {
        const TerrestrialTime mid = {low.jd1, (low.jd2 + high.jd2) / 2};
        (Wrap180(ObserveMars(mid).centralMeridian - longitude) < 0 ? low : high) = mid;
    }
    return low;
}

// DE405 with the IAU 2015 model written apart puts it at 19:12:25.79
// (tests/data/README.md); this ephemeris at 25.78.
TEST(MeridianCrossing, MeasuredCrossingOfLongitude290) {
    const TerrestrialTime t = *NextCrossing(TtOf({2025, 1, 10, 0, 0, 0}), 290);
    const UtcReading utc = InstantAt(t).utc;
    EXPECT_EQ((std::vector<int>{utc.year, utc.month, utc.day, utc.hour, utc.minute}),
              (std::vector<int>{2025, 1, 10, 19, 12}));
    EXPECT_NEAR(utc.second, 25.79, 0.05);
}

TEST(MeridianCrossing, MatchesBisectionFrom1900To2100) {
    // Start dates across the range (before UTC, a leap-second day, near both
    // ends), longitudes around the wrap. Bracket: C.M. - L is just below 0 at
    // the start, so the crossing is within the next 1.03 days.
    const struct {
        UtcReading from;
        double longitude;
    } cases[] = {
        {{1900, 1, 2, 0, 0, 0}, 0.0},      {{1924, 8, 23, 6, 0, 0}, 359.99},
        {{1956, 9, 10, 18, 0, 0}, 180.0},  {{1988, 9, 27, 0, 0, 0}, 45.5},
        {{2003, 8, 27, 9, 51, 0}, 290.0},  {{2016, 12, 31, 12, 0, 0}, 0.001},
        {{2035, 9, 15, 3, 0, 0}, 123.456}, {{2099, 12, 30, 0, 0, 0}, 270.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.year);
        const TerrestrialTime from = TtOf(c.from);
        const TerrestrialTime found = *NextCrossing(from, c.longitude);
        // Bisection needs a bracket with C.M. - L rising through 0 once.
        const double ahead = std::fmod(c.longitude - ObserveMars(from).centralMeridian + 720.0, 360.0);
        const TerrestrialTime start = {from.jd1, from.jd2 + ahead / 350.892 - 0.02};
        const TerrestrialTime want = BisectedCrossing(start, 0.04, c.longitude);
        EXPECT_LT(SecondsApart(found, want), 0.005);
        EXPECT_GE(SecondsBetween(from, found), 0.0);
        EXPECT_LT(SecondsBetween(from, found), 1.03 * 86400);
    }
}

// DE405 gives the C.M. at each of its instants; the crossing of that
// longitude found on ERFA must fall at the instant, within 10 s. The C.M.
// on DE405 comes from our own rotation code, so this checks the search and
// the geometry, not the rotation model.
TEST(MeridianCrossing, WithinAFiftiethOfASecondOfDe405From1960To2060) {
    const std::vector<MarsGeometry> rows = ReadDe405Geometry();
    ASSERT_EQ(rows.size(), 300u);
    double worst = 0;
    for (const MarsGeometry& de : rows) {
        const double longitude = DescribeMars(de).centralMeridian;
        const TerrestrialTime found = *NextCrossing({de.observed.jd1 + de.observed.jd2, -0.5}, longitude);
        worst = std::max(worst, SecondsApart(found, de.observed));
    }
    std::printf("worst %.4f s\n", worst);
    // Measured 0.0101 s: the C.M.'s 0.00004 degrees and the millisecond the search settles to.
    EXPECT_LT(worst, 0.02);
}

TEST(MeridianCrossing, ListsEveryTurnInTheWindowOnce) {
    const TerrestrialTime from = TtOf({2025, 1, 1, 0, 0, 0});
    const TerrestrialTime until = {from.jd1, from.jd2 + 30};
    const std::vector<TerrestrialTime> list = *CrossingsBetween(from, until, 0.0);
    ASSERT_EQ(list.size(), 29u);  // 30 days of 1.0275-day turns
    EXPECT_GE(SecondsBetween(from, list.front()), 0.0);
    EXPECT_GT(SecondsBetween(list.back(), until), 0.0);
    for (std::size_t i = 1; i < list.size(); ++i) {
        const double gap = SecondsBetween(list[i - 1], list[i]) / 86400;
        EXPECT_NEAR(gap, 360.0 / 350.892, 0.002);
    }
    // 360 is 0; an empty or backward window lists nothing.
    EXPECT_LT(SecondsApart(CrossingsBetween(from, until, 360.0)->front(), list.front()), 0.001);
    EXPECT_TRUE(CrossingsBetween(until, from, 0.0)->empty());
    EXPECT_TRUE(CrossingsBetween(from, from, 0.0)->empty());
}

TEST(SkyAltitude, SunAtNoonAndMarsFromThePole) {
    // The Sun at Greenwich at the June solstice's apparent noon, 12:01:42 UT:
    // 90 - 51.4779 + 23.4387 (its declination then).
    const Instant noon = *InstantFromUtc({2025, 6, 21, 12, 1, 42});
    const SkyAltitudes greenwich = AltitudesAt(noon, {51.4779, 0.0});
    EXPECT_NEAR(greenwich.sun, 61.961, 0.02);
    // At the pole an altitude is the declination, whatever the longitude or time.
    Instant turned = noon;
    turned.ut1.jd2 += 0.3;
    const SkyAltitudes a = AltitudesAt(noon, {90.0, 0.0});
    const SkyAltitudes b = AltitudesAt(turned, {90.0, 123.0});
    EXPECT_NEAR(a.mars, b.mars, 1e-6);
    EXPECT_NEAR(a.sun, 23.438, 0.01);
}

}  // namespace
}  // namespace kestrane
