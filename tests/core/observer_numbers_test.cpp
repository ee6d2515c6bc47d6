// Reference values (tests/data/README.md names each source):
// - tests/data/de405_mars_geometry.csv: JPL's DE405, 300 instants from 1960
//   to 2060;
// - tests/data/ephem_mars_numbers.csv: XEphem's libastro (python3-ephem),
//   240 instants and sites from 1900 to 2100;
// - Meeus, Astronomical Algorithms, 2nd ed. (1998), Example 42.a;
// - Mallama & Hilton (2018), their test data for Mars (Ap_Mag_Output_V3).
// Every tolerance is the worst difference measured, rounded up.
#include "observer_numbers.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "de405_geometry.h"
#include "ephem_numbers.h"
#include "mars_magnitude.h"
#include "parallactic_angle.h"
#include "sky_altitude.h"

namespace kestrane {
namespace {

double AngleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

struct Worst {
    double value = 0;
    void Take(double difference) { value = std::max(value, std::fabs(difference)); }
};

TEST(ObserverNumbers, PlaceMarsWhereJplsEphemerisDoes) {
    // DE405's Mars through the same reduction against the program's own:
    // what is left is the difference of the planetary theories.
    Worst ra, dec, elongation;
    for (const MarsGeometry& g : ReadDe405Geometry()) {
        const Vector3 jplMars = {-g.sunFromMars[0], -g.sunFromMars[1], -g.sunFromMars[2]};
        const ApparentPlaces jpl = ApparentPlacesFrom(g.observed, jplMars);
        const ApparentPlaces ours = ApparentPlacesOf(LocateMars(g.observed));
        const double cosDec = std::cos(jpl.marsDeclination * ERFA_DD2R);
        ra.Take(AngleDifference(ours.marsRightAscension * 15.0, jpl.marsRightAscension * 15.0) * 3600.0 * cosDec);
        dec.Take((ours.marsDeclination - jpl.marsDeclination) * 3600.0);
        elongation.Take(ours.elongation - jpl.elongation);
        EXPECT_EQ(ours.side, jpl.side);
    }
    EXPECT_LT(ra.value, 0.17);
    EXPECT_LT(dec.value, 0.13);
    EXPECT_LT(elongation.value, 0.00005);
    RecordProperty("worst_ra_arcsec", std::to_string(ra.value));
    RecordProperty("worst_dec_arcsec", std::to_string(dec.value));
}

TEST(ObserverNumbers, MatchAnIndependentEphemeris) {
    const auto rows = ReadEphemNumbers();
    ASSERT_EQ(rows.size(), 240u);
    Worst ra, dec, elongation;
    for (const EphemRow& r : rows) {
        SCOPED_TRACE(r.utc.year);
        const Instant instant = *InstantFromUtc(r.utc);
        const ObserverNumbers n = *ObserverNumbersAt(instant);
        const double cosDec = std::cos(r.declination * ERFA_DD2R);
        ra.Take(AngleDifference(n.sky.marsRightAscension * 15.0, r.rightAscension * 15.0) * 3600.0 * cosDec);
        dec.Take((n.sky.marsDeclination - r.declination) * 3600.0);
        elongation.Take(n.sky.elongation - std::fabs(r.elongation));
        EXPECT_EQ(n.sky.side, r.elongation < 0 ? ElongationSide::Morning : ElongationSide::Evening);
        EXPECT_GE(n.sky.marsRightAscension, 0.0);
        EXPECT_LT(n.sky.marsRightAscension, 24.0);
    }
    // Arcseconds on the sky, and degrees: ephem's own Mars and Sun account
    // for most of it (the test above pins the program to DE405).
    EXPECT_LT(ra.value, 4.8);
    EXPECT_LT(dec.value, 1.9);
    EXPECT_LT(elongation.value, 0.0021);
    RecordProperty("worst_ra_arcsec", std::to_string(ra.value));
    RecordProperty("worst_dec_arcsec", std::to_string(dec.value));
    RecordProperty("worst_elongation_deg", std::to_string(elongation.value));
}

TEST(SiteNumbers, MatchAnIndependentEphemeris) {
    Worst geometric, seen, sun, parallactic;
    for (const EphemRow& r : ReadEphemNumbers()) {
        SCOPED_TRACE(r.utc.year);
        const Instant instant = *InstantFromUtc(r.utc);
        const ObservingSite site = {r.latitude, r.eastLongitude};
        const SkyAltitudes sky = AltitudesAt(instant, site);
        // ephem stands on the surface: Mars' parallax, up to 25", is in
        // its altitude and not in ours.
        geometric.Take(sky.marsGeometric - r.altitudeGeometric);
        sun.Take(sky.sun - r.sunAltitude);
        // ephem's own refraction model differs most near the horizon.
        if (r.altitudeGeometric > 2.0) seen.Take(sky.mars - r.altitude);
        // Undefined at the pole and the zenith; none in the table.
        parallactic.Take(AngleDifference(MarsParallacticAngleAt(instant, site), r.parallacticAngle));
    }
    // Both sides take apparent places and the site's parallax; the rest is
    // mostly ephem's Mars, tens of arcseconds off at close oppositions.
    EXPECT_LT(geometric.value, 0.0013);  // 0.00122
    EXPECT_LT(sun.value, 0.0019);        // 0.00185
    EXPECT_LT(seen.value, 0.0031);       // 0.00304
    EXPECT_LT(parallactic.value, 0.0075);  // 0.0070; 0.035 on geometric places
    RecordProperty("worst_altitude_deg", std::to_string(geometric.value));
    RecordProperty("worst_seen_altitude_deg", std::to_string(seen.value));
    RecordProperty("worst_parallactic_deg", std::to_string(parallactic.value));
}

TEST(ObserverNumbers, MatchMeeusExample42a) {
    // 1992 November 9, 0h TD: Q 279.91, P 347.64, and the planetocentric
    // DE +12.44, DS -2.76. Meeus works on VSOP87 and the older IAU pole;
    // measured worst 0.004.
    const TerrestrialTime t = {2448935.5, 0.0};
    const MarsGeometry g = LocateMars(t);
    const MarsObservation o = DescribeMars(g);
    const ObserverNumbers n = ObserverNumbersOf(g, o);
    EXPECT_NEAR(n.sky.defectPositionAngle, 279.91, 0.005);
    EXPECT_NEAR(o.northPolePositionAngle, 347.64, 0.005);
    // The program's latitudes are planetographic, on the IAU 2015 ellipsoid.
    const auto centric = [](double graphic) {
        const double flattening = (3376.20 * 3376.20) / (3396.19 * 3396.19);
        return std::atan(std::tan(graphic * ERFA_DD2R) * flattening) * ERFA_DR2D;
    };
    EXPECT_NEAR(centric(o.subEarthLatitude), 12.44, 0.005);
    EXPECT_NEAR(centric(o.subSolarLatitude), -2.76, 0.005);
}

TEST(ObserverNumbers, DefectLiesOppositeTheSun) {
    // Q points away from the Sun's position angle, and the side of the Sun
    // follows: in the evening Mars is east of the Sun, its defect east too.
    const MarsGeometry g = LocateMars({2460676.5, 0.0});  // 2025-01-01, a morning sky
    const ObserverNumbers n = ObserverNumbersOf(g, DescribeMars(g));
    const double toSun = eraPas(n.sky.marsRightAscension * 15.0 * ERFA_DD2R, n.sky.marsDeclination * ERFA_DD2R,
                                n.sky.sunRightAscension * 15.0 * ERFA_DD2R, n.sky.sunDeclination * ERFA_DD2R) *
                         ERFA_DR2D;
    EXPECT_NEAR(std::fabs(AngleDifference(n.sky.defectPositionAngle, toSun)), 180.0, 1e-9);
}

struct PublishedMagnitude {
    UtcReading utc;
    double sunDistance, earthDistance, phaseAngle;  // as the test data give them
    double magnitude;
};

TEST(MarsMagnitude, MatchesTheAlmanacFormulasTestData) {
    // Mallama & Hilton's geocentric test cases; their input gives the time
    // to the hour (which the distances here confirm) and JPL Horizons'
    // geometry. The distances agree to 1e-7 au (measured 2.0e-8 and
    // 9.9e-8); the phase stands 0.0015 apart in both, as Horizons' phase does
    // in MarsObservation.MatchesPublishedEphemerides, where DE405's geometric
    // one agrees with ours.
    const PublishedMagnitude cases[] = {
        {{2003, 8, 28, 0, 0, 0.0}, 1.381191244505, 0.37274381097911, 4.8948, -2.862},
        {{2004, 7, 19, 0, 0, 0.0}, 1.664150453905, 2.58995164518460, 11.5877, 1.788},
    };
    for (const PublishedMagnitude& c : cases) {
        SCOPED_TRACE(c.utc.year);
        const Instant instant = *InstantFromUtc(c.utc);
        const MarsGeometry g = LocateMars(instant.tt);
        const MarsObservation o = DescribeMars(g);
        MarsGeometry copy = g;
        EXPECT_NEAR(eraPm(copy.sunFromMars.data()), c.sunDistance, 3e-8);
        EXPECT_NEAR(o.distance, c.earthDistance, 2e-7);
        EXPECT_NEAR(o.phaseAngle, c.phaseAngle, 0.0016);
        // The data print three decimals.
        EXPECT_NEAR(ObserverNumbersOf(g, o).magnitude, c.magnitude, 0.0006);
    }
}

TEST(MarsMagnitude, FollowsThePhaseLawsOnEitherSideOfFiftyDegrees) {
    // With the corrections taken off, equations 6 and 7 as printed.
    const auto bare = [](double phase) {
        const MagnitudeGeometry g = {1.0, 1.0, phase, 0.0, 0.0, 0.0};
        return MarsMagnitude(g) - RotationCorrection(0.0, 0.0) - SeasonCorrection(0.0);
    };
    EXPECT_NEAR(bare(0.0), -1.601, 1e-12);
    EXPECT_NEAR(bare(50.0), -1.601 + 2.267e-2 * 50 - 1.302e-4 * 2500, 1e-12);
    EXPECT_NEAR(bare(120.0), -0.367 - 0.02573 * 120 + 3.445e-4 * 14400, 1e-12);
}

TEST(MarsMagnitude, InterpolatesTheCorrectionTablesThroughTheirPoints) {
    // On a tabulated longitude the table's own value, from any side of the
    // circle; between them, within the neighbours' range.
    struct Row {
        double cm, ssl, expected;
    };
    const Row rotation[] = {{0, 0, 0.036}, {350, 10, 0.036}, {130, 130, -0.055}, {270, 270, 0.050}, {-90, 270, 0.050}};
    for (const Row& r : rotation) EXPECT_NEAR(RotationCorrection(r.cm, r.ssl), r.expected, 1e-12) << r.cm;
    EXPECT_NEAR(SeasonCorrection(290.0), 0.087, 1e-12);
    EXPECT_NEAR(SeasonCorrection(360.0), -0.029, 1e-12);
    const double between = SeasonCorrection(285.0);
    EXPECT_GT(between, 0.0);
    EXPECT_LT(between, 0.1);
}

}  // namespace
}  // namespace kestrane
