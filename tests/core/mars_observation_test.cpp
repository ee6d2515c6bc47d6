// Reference values: tests/data/mars_reference_values.h (published ephemerides)
// and tests/data/de405_mars_geometry.csv (JPL DE405); tests/data/README.md
// names the sources. Every tolerance is the worst difference measured
// against those values, rounded up in its last digit.
#include "angles.h"
#include "mars_observation.h"
#include "planet_positions.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "csv_table.h"
#include "data/mars_reference_values.h"
#include "de405_geometry.h"
#include "printed_digits.h"

namespace kestrane {
namespace {

using reference::Quantity;

// Signed difference of two angles, in (-180, 180].
double AngleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

// Instants spread over 1900-2100, none on a round hour.
std::vector<TerrestrialTime> Spread(double stepDays) {
    std::vector<TerrestrialTime> times;
    for (double d = 0.37; d < 73049.0; d += stepDays) times.push_back({2415020.5, d});
    return times;
}

TEST(MarsOrientation, MatchesThePublishedValuesAtJ2000) {
    // The published values have five decimals.
    const MarsOrientation o = MarsOrientationAt({ERFA_DJ00, 0.0});
    EXPECT_NEAR(o.poleRightAscension, reference::PoleRightAscensionAtJ2000, 5e-6);
    EXPECT_NEAR(o.poleDeclination, reference::PoleDeclinationAtJ2000, 5e-6);
    EXPECT_NEAR(o.primeMeridian, reference::PrimeMeridianAtJ2000, 5e-6);
}

TEST(MarsOrientation, MatchesTheModelWrittenOut) {
    // The IAU 2015 expressions typed out afresh, against slips in the table.
    const auto s = [](double degrees) { return std::sin(degrees * ERFA_DD2R); };
    const auto c = [](double degrees) { return std::cos(degrees * ERFA_DD2R); };
    for (const double T : {-1.0, -0.61803, 0.0, 0.10372, 0.5, 1.0}) {
        SCOPED_TRACE(T);
        const double d = T * 36525.0;
        const double ra = 317.269202 - 0.10927547 * T + 0.000068 * s(198.991226 + 19139.4819985 * T) +
                          0.000238 * s(226.292679 + 38280.8511281 * T) + 0.000052 * s(249.663391 + 57420.7251593 * T) +
                          0.000009 * s(266.183510 + 76560.6367950 * T) + 0.419057 * s(79.398797 + 0.5042615 * T);
        const double dec = 54.432516 - 0.05827105 * T + 0.000051 * c(122.433576 + 19139.9407476 * T) +
                           0.000141 * c(43.058401 + 38280.8753272 * T) + 0.000031 * c(57.663379 + 57420.7517205 * T) +
                           0.000005 * c(79.476401 + 76560.6495004 * T) + 1.591274 * c(166.325722 + 0.5042615 * T);
        const double w = 176.049863 + 350.891982443297 * d + 0.000145 * s(129.071773 + 19140.0328244 * T) +
                         0.000157 * s(36.352167 + 38281.0473591 * T) + 0.000040 * s(56.668646 + 57420.9295360 * T) +
                         0.000001 * s(67.364003 + 76560.2552215 * T) + 0.000001 * s(104.792680 + 95700.4387578 * T) +
                         0.584542 * s(95.391654 + 0.5042615 * T);
        const MarsOrientation o = MarsOrientationAt({ERFA_DJ00, d});
        EXPECT_NEAR(o.poleRightAscension, ra, 1e-12);
        EXPECT_NEAR(o.poleDeclination, dec, 1e-12);
        // W reaches 1.3e7 degrees written out, where a double keeps 2e-9.
        EXPECT_NEAR(AngleDifference(o.primeMeridian, w), 0.0, 1e-8);
        EXPECT_GE(o.primeMeridian, 0.0);
        EXPECT_LT(o.primeMeridian, 360.0);
    }
}

double Pick(const MarsObservation& o, Quantity q) {
    switch (q) {
        case Quantity::CentralMeridian: return o.centralMeridian;
        case Quantity::SubEarthLatitude: return o.subEarthLatitude;
        case Quantity::SubSolarLongitude: return o.subSolarLongitude;
        case Quantity::SubSolarLatitude: return o.subSolarLatitude;
        case Quantity::SolarLongitude: return o.solarLongitude;
        case Quantity::PhaseAngle: return o.phaseAngle;
        case Quantity::ApparentDiameter: return o.apparentDiameter;
        case Quantity::Distance: return o.distance;
    }
    return NAN;
}

// Measured worst differences from the published values, and the tolerance.
double Tolerance(const reference::PublishedValue& v) {
    // Horizons' 2003 time is rounded to 0.001 day, 0.35 degrees of rotation:
    // +-0.18 is all its longitudes can tell (measured -0.063 and -0.060).
    const bool roundedTime = v.source == reference::Horizons2003;
    // The others print two decimals, so +-0.005 is their own rounding.
    switch (v.quantity) {
        case Quantity::CentralMeridian:  // +0.0028, -0.0041, +0.0027
        case Quantity::SubSolarLongitude: return roundedTime ? 0.18 : 0.005;
        case Quantity::SubEarthLatitude:  // -0.0010, +0.0048
        case Quantity::SubSolarLatitude: return 0.005;  // -0.0039
        case Quantity::SolarLongitude: return 0.006;    // +0.0055
        // DE405's geometry agrees to 0.00003 (AgreesWithDe405...): the rest
        // is Horizons' definition, as aberrated directions (20") would give.
        case Quantity::PhaseAngle: return 0.008;        // -0.0074
        case Quantity::ApparentDiameter: return 0.006;  // -0.0050"
        case Quantity::Distance: return 0.0004;         // -0.00037 au, given to 0.001
    }
    return 0;
}

MarsObservation ObserveAt(const reference::PublishedValue& v) {
    const UtcReading reading = {v.year, v.month, v.day, v.hour, v.minute, v.second};
    if (v.scale == reference::Scale::TT) {
        // Reading a TT clock: the same calendar arithmetic, without leap seconds.
        double tt1, tt2;
        EXPECT_EQ(eraDtf2d("TT", v.year, v.month, v.day, v.hour, v.minute, v.second, &tt1, &tt2), 0);
        return ObserveMars({tt1, tt2});
    }
    const Result<MarsObservation> at = ObserveMarsAt(*InstantFromUtc(reading));
    EXPECT_TRUE(at);
    return *at;
}

TEST(MarsObservation, MatchesPublishedEphemerides) {
    for (const auto& v : reference::PublishedValues) {
        SCOPED_TRACE(testing::Message() << v.source << ", quantity " << static_cast<int>(v.quantity) << ", "
                                        << v.year << "-" << v.month << "-" << v.day);
        const double got = Pick(ObserveAt(v), v.quantity);
        const bool longitude = v.quantity == Quantity::CentralMeridian ||
                               v.quantity == Quantity::SubSolarLongitude || v.quantity == Quantity::SolarLongitude;
        EXPECT_NEAR(longitude ? AngleDifference(got, v.value) : got - v.value, 0.0, Tolerance(v));
    }
}

TEST(MarsObservation, SubSolarLessCentralMeridianIsFreeOfTheRoundedTime) {
    // Both longitudes turn with the planet, so their difference hardly moves
    // in the 43 s the 2003 time may be off. Measured: +0.0029.
    const reference::PublishedValue* cm = nullptr;
    const reference::PublishedValue* subSolar = nullptr;
    for (const auto& v : reference::PublishedValues) {
        if (v.source != reference::Horizons2003) continue;
        if (v.quantity == Quantity::CentralMeridian) cm = &v;
        if (v.quantity == Quantity::SubSolarLongitude) subSolar = &v;
    }
    ASSERT_TRUE(cm && subSolar);
    const MarsObservation o = ObserveAt(*cm);
    EXPECT_NEAR(AngleDifference(o.subSolarLongitude - o.centralMeridian, subSolar->value - cm->value), 0.0, 0.003);
}

TEST(MarsObservation, AgreesWithDe405From1960To2060) {
    // The same rotation model on DE405's geometry: what is left is the error
    // of the planetary theories, VSOP87's Mars and eraEpv00's Earth. Worst of
    // the 300 rows, measured (ERFA's eraPlan94 had left 0.0129 degrees in the
    // central meridian). This checks the geometry only: a fault in the
    // rotation model, or in the steps from the geometry to the numbers, is
    // on both sides and cancels. MarsObservationFromOutside checks those
    // against libastro.
    const std::vector<MarsGeometry> rows = ReadDe405Geometry();
    ASSERT_EQ(rows.size(), 300u);
    for (const MarsGeometry& de : rows) {
        SCOPED_TRACE(de.observed.jd1 + de.observed.jd2);
        const MarsObservation want = DescribeMars(de);
        const MarsObservation got = ObserveMars(de.observed);
        EXPECT_NEAR(AngleDifference(got.centralMeridian, want.centralMeridian), 0.0, 0.00005);  // 0.000041
        EXPECT_NEAR(got.subEarthLatitude, want.subEarthLatitude, 0.00005);                     // 0.000043
        EXPECT_NEAR(got.subSolarLatitude, want.subSolarLatitude, 0.00002);                     // 0.000015
        EXPECT_NEAR(AngleDifference(got.subSolarLongitude, want.subSolarLongitude), 0.0, 0.00003);  // 0.000020
        EXPECT_NEAR(AngleDifference(got.solarLongitude, want.solarLongitude), 0.0, 0.00003);  // 0.000024
        EXPECT_NEAR(got.phaseAngle, want.phaseAngle, 0.00003);                                // 0.000025
        EXPECT_NEAR(got.apparentDiameter, want.apparentDiameter, 0.00001);                    // 0.0000055"
        EXPECT_NEAR(AngleDifference(got.northPolePositionAngle, want.northPolePositionAngle), 0.0, 0.00003);  // 0.000026
        EXPECT_NEAR(got.lightTimeMinutes * 60, want.lightTimeMinutes * 60, 0.0002);  // 0.00016 s
        EXPECT_NEAR(got.illuminatedFraction, (1 + std::cos(got.phaseAngle * ERFA_DD2R)) / 2, 1e-15);
    }
}

TEST(MarsObservation, MatchesDe405WithTheRotationWrittenApart) {
    // tests/data/de405_mars_physical.csv: DE405's geometry and the IAU 2015
    // model in a Python rendering of its own, so that the rotation and the
    // steps to the numbers are checked too, at 200 instants from 1960 to
    // 2060 with the close oppositions among them. The C.M. is to be within
    // 0.005 degrees; measured, the worst of each.
    const struct {
        const char* column;
        double MarsObservation::*field;
        bool longitude;
        double tolerance;
    } columns[] = {
        {"central_meridian", &MarsObservation::centralMeridian, true, 0.00005},       // 0.000044
        {"sub_earth_latitude", &MarsObservation::subEarthLatitude, false, 0.00006},   // 0.000056
        {"sub_solar_longitude", &MarsObservation::subSolarLongitude, true, 0.00002},  // 0.000019
        {"sub_solar_latitude", &MarsObservation::subSolarLatitude, false, 0.00002},   // 0.000015
        {"solar_longitude", &MarsObservation::solarLongitude, true, 0.00003},         // 0.000024
        {"distance_au", &MarsObservation::distance, false, 4e-7},                     // 3.1e-7 au
    };
    const std::vector<CsvRow> rows = ReadCsv(KESTRANE_TEST_DATA_DIR "/de405_mars_physical.csv");
    ASSERT_GE(rows.size(), 200u);
    for (const CsvRow& row : rows) {
        SCOPED_TRACE(row.Text("tt_jd"));
        const double jd = row.Number("tt_jd");
        const MarsObservation got = ObserveMars({std::floor(jd), jd - std::floor(jd)});
        for (const auto& c : columns) {
            const double off = got.*c.field - row.Number(c.column);
            EXPECT_NEAR(c.longitude ? std::remainder(off, 360.0) : off, 0.0, c.tolerance) << c.column;
        }
    }
}

TEST(MarsObservation, LightTimeHasConverged) {
    // Mars is taken where the light that arrives now left it: the distance
    // over c equals the time taken back, and Mars is the ephemeris' Mars at that time.
    for (const TerrestrialTime& t : Spread(97.1)) {
        const MarsGeometry g = LocateMars(t);
        double toEarth[3] = {g.earthFromMars[0], g.earthFromMars[1], g.earthFromMars[2]};
        EXPECT_NEAR(eraPm(toEarth) / ERFA_DC, g.lightTimeDays, 4e-11);  // 3.1e-11 days, 2.7 us
        const Vector3 mars = MarsFromSun({t.jd1, t.jd2 - g.lightTimeDays}).position;
        EXPECT_EQ(-mars[0], g.sunFromMars[0]);
        const Vector3 earth = EarthFromSun(t).position;
        EXPECT_NEAR(earth[0] - mars[0], g.earthFromMars[0], 1e-15);
    }
}

TEST(MarsObservation, CentralMeridianGrowsAtTheRotationRate) {
    // West longitudes grow as Mars turns: 350.89 degrees a day, give or take
    // what the Earth's and Mars' motions add. Measured every half day over
    // 1900-2100: 350.017 to 351.320 degrees a day.
    for (const TerrestrialTime& t : Spread(37.3)) {
        const double a = ObserveMars(t).centralMeridian;
        const double b = ObserveMars({t.jd1, t.jd2 + 1.0 / 24}).centralMeridian;
        const double rate = AngleDifference(b, a) * 24;  // some 14.6 degrees an hour
        EXPECT_GT(rate, 350.01);
        EXPECT_LT(rate, 351.33);
    }
}

TEST(MarsObservation, PositionAngleMatchesAProjectionOfThePole) {
    // The pole projected on the sky, measured from the north of date through
    // the east, against the spherical-trigonometry form the code uses.
    for (const TerrestrialTime& t : Spread(1013.7)) {
        const MarsGeometry g = LocateMars(t);
        const MarsOrientation o = MarsOrientationAt({t.jd1, t.jd2 - g.lightTimeDays});
        double toMars[3] = {-g.earthFromMars[0], -g.earthFromMars[1], -g.earthFromMars[2]};
        double npb[3][3], pole[3], u[3], p[3];
        eraPnm00b(t.jd1, t.jd2, npb);
        eraS2c(o.poleRightAscension * ERFA_DD2R, o.poleDeclination * ERFA_DD2R, pole);
        double along[3], ignored;
        eraRxp(npb, toMars, along);
        eraPn(along, &ignored, u);
        eraRxp(npb, pole, p);
        const double north[3] = {-u[2] * u[0], -u[2] * u[1], 1 - u[2] * u[2]};  // z less its part along u
        const double east[3] = {-u[1], u[0], 0};                                  // z x u
        const double pa = std::atan2(p[0] * east[0] + p[1] * east[1] + p[2] * east[2],
                                     p[0] * north[0] + p[1] * north[1] + p[2] * north[2]) * ERFA_DR2D;
        // The result is rounded to 0.000001 degree.
        EXPECT_NEAR(AngleDifference(DescribeMars(g).northPolePositionAngle, pa), 0.0, 1e-6);
    }
}

TEST(MarsObservation, LongitudesNeverPrintAs360) {
    const struct {
        double degrees;
        const char* printed;
    } cases[] = {
        {359.9999996, "0.000000"},   {359.9999994, "359.999999"}, {-0.0000004, "0.000000"},
        {-0.0000006, "359.999999"}, {-1e-17, "0.000000"},        {-0.0, "0.000000"},
        {720.25, "0.250000"},       {-90.0, "270.000000"},       {123.4567894, "123.456789"},
    };
    for (const auto& c : cases) {
        const double n = WrapDegrees(c.degrees);
        EXPECT_EQ(Printed(PrintableAngle(n, 6), 6), c.printed) << c.degrees;
        EXPECT_GE(n, 0.0);
        EXPECT_LT(n, 360.0);
    }
}

TEST(MarsObservation, TheUtcReadingCarriesItsStatus) {
    const Result<MarsObservation> outside = ObserveMarsAt(*InstantFromUtc({1899, 12, 31, 12, 0, 0}));
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.reason(), OutsidePreciseYears);
    const Instant late = *InstantFromUtc({2100, 6, 1, 0, 0, 0});
    EXPECT_EQ(late.status, TimeScaleStatus::Extrapolated);
    EXPECT_EQ(ObserveMarsAt(late)->centralMeridian, ObserveMars(late.tt).centralMeridian);
}

}  // namespace
}  // namespace kestrane
