// The parallactic angle by what it must do, whatever the ephemeris: at
// Mars' transit of the meridian the zenith lies straight along the hour
// circle, towards the pole (0) or away from it (180) as Mars culminates on
// the equator's or the pole's side of the zenith; east of the meridian the
// angle is negative, west positive, as XEphem's libastro has it too
// (tests/data/ephem_mars_numbers.csv, compared in observer_numbers_test).
#include <gtest/gtest.h>

#include <cmath>

#include "observing_night.h"
#include "parallactic_angle.h"

namespace kestrane {
namespace {

Instant SecondsLater(const Instant& at, double seconds) { return InstantAt(DaysAfter(at.tt, seconds / 86400.0)); }

TEST(ParallacticAngle, FollowsMeeusFormulaOverTheSky) {
    // Meeus, Astronomical Algorithms, eq. 14.1: tan q = sin H / (tan phi cos
    // delta - sin delta cos H), its quadrant from the two terms' signs.
    for (const double latitude : {-70.0, -35.0, 0.0, 35.0, 70.0})
        for (const double declination : {-60.0, -20.0, 0.0, 20.0, 60.0})
            for (double hourAngle = -165; hourAngle <= 165; hourAngle += 15) {
                SCOPED_TRACE(testing::Message() << "lat " << latitude << " dec " << declination << " H " << hourAngle);
                const double d = M_PI / 180, h = hourAngle * d, dec = declination * d, lat = latitude * d;
                const double q = std::atan2(std::sin(h), std::tan(lat) * std::cos(dec) - std::sin(dec) * std::cos(h)) / d;
                const double got = ParallacticAngle(hourAngle, declination, latitude);
                EXPECT_NEAR(std::remainder(got - q, 360.0), 0.0, 1e-9);
                if (hourAngle != 0) {
                    EXPECT_EQ(got > 0, hourAngle > 0) << "positive west, negative east";
                }
            }
}

TEST(ParallacticAngle, IsZeroOrStraightAtTransitAndChangesSignAcrossIt) {
    const struct {
        const char* what;
        ObservingSite site;
        LocalDate date;
        double atTransit;  // 0: Mars culminates on the equator's side of the zenith; 180: on the pole's
    } cases[] = {
        {"Tokyo, Mars in the south", {35.68, 139.69}, {2026, 12, 22}, 0},
        {"Tromso, Mars low in the south", {69.65, 18.96}, {2027, 2, 19}, 0},
        {"Sydney, Mars in the north", {-33.87, 151.21}, {2026, 12, 22}, 180},
        {"Quito, Mars north of the zenith", {-0.18, -78.47}, {2027, 2, 19}, 180},
        {"Cape Town, Mars near the zenith to the north", {-33.92, 18.42}, {2018, 7, 27}, 180},
        {"Darwin, Mars south of the zenith", {-12.46, 130.84}, {2018, 7, 27}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NightRequest request;
        request.date = c.date;
        request.site = c.site;
        const Result<Night> night = ComputeNight(request, MeanSolarTimeZone(c.site.eastLongitude));
        ASSERT_TRUE(night) << night.reason();
        ASSERT_TRUE(night->mars.transit.at);
        const Instant transit = *night->mars.transit.at;
        const double at = MarsParallacticAngleAt(transit, c.site);
        EXPECT_NEAR(std::remainder(at - c.atTransit, 360.0), 0.0, 0.1) << at;
        for (const double seconds : {60.0, 3600.0}) {
            SCOPED_TRACE(seconds);
            const double east = MarsParallacticAngleAt(SecondsLater(transit, -seconds), c.site);
            const double west = MarsParallacticAngleAt(SecondsLater(transit, seconds), c.site);
            EXPECT_LT(east, 0.0) << "before the transit, east of the meridian";
            EXPECT_GT(east, -180.0);
            EXPECT_GT(west, 0.0) << "after it, west";
            EXPECT_LE(west, 180.0);
            // Mirror images about the meridian, to the little Mars moves in two hours.
            EXPECT_NEAR(east + west, 0.0, 1.0);
        }
    }
}

}  // namespace
}  // namespace kestrane
