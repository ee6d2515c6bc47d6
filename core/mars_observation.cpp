#include "mars_observation.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "angles.h"
#include "planet_positions.h"

namespace kestrane {
namespace {

// One periodic term of the rotation model: amplitude * sin or cos(phase + rate * T),
// T in Julian centuries from J2000 TT. Degrees, and degrees per century.
struct RotationTerm {
    double amplitude, phase, rate;
};

// The IAU WGCCRE 2015 rotation model of Mars: Archinal et al., Celest. Mech.
// Dyn. Astron. 130:22 (2018), table 2, taking Mars from Kuchynka et al.,
// Icarus 229 (2014). The pole's right ascension and the prime meridian take
// sines, the pole's declination cosines.
struct RotationModel {
    double raAtJ2000, raPerCentury;
    RotationTerm ra[5];
    double decAtJ2000, decPerCentury;
    RotationTerm dec[5];
    double wAtJ2000, wPerDay;
    RotationTerm w[6];
};
constexpr RotationModel Iau2015 = {
    317.269202, -0.10927547,
    {{0.000068, 198.991226, 19139.4819985},
     {0.000238, 226.292679, 38280.8511281},
     {0.000052, 249.663391, 57420.7251593},
     {0.000009, 266.183510, 76560.6367950},
     {0.419057, 79.398797, 0.5042615}},
    54.432516, -0.05827105,
    {{0.000051, 122.433576, 19139.9407476},
     {0.000141, 43.058401, 38280.8753272},
     {0.000031, 57.663379, 57420.7517205},
     {0.000005, 79.476401, 76560.6495004},
     {1.591274, 166.325722, 0.5042615}},
    176.049863, 350.891982443297,
    {{0.000145, 129.071773, 19140.0328244},
     {0.000157, 36.352167, 38281.0473591},
     {0.000040, 56.668646, 57420.9295360},
     {0.000001, 67.364003, 76560.2552215},
     {0.000001, 104.792680, 95700.4387578},
     {0.584542, 95.391654, 0.5042615}},
};

// The IAU 2015 ellipsoid of Mars (Archinal et al. 2018, table 4), km.
constexpr double EquatorialRadius = 3396.19;
constexpr double PolarRadius = 3376.20;

// Each pass multiplies the light-time error by the range rate over c, under
// 1e-4; from a zero start the third pass leaves microseconds.
constexpr int LightTimePasses = 3;

double Sines(const RotationTerm (&terms)[5], double T) {
    double sum = 0;
    for (const RotationTerm& t : terms) sum += t.amplitude * std::sin((t.phase + t.rate * T) * ERFA_DD2R);
    return sum;
}

double Cosines(const RotationTerm (&terms)[5], double T) {
    double sum = 0;
    for (const RotationTerm& t : terms) sum += t.amplitude * std::cos((t.phase + t.rate * T) * ERFA_DD2R);
    return sum;
}

// Planetographic latitude of the surface point under a planetocentric
// direction: tan(graphic) = (a/b)^2 tan(centric). Radians in and out.
double Planetographic(double centric) {
    return std::atan2(std::sin(centric) * EquatorialRadius * EquatorialRadius,
                      std::cos(centric) * PolarRadius * PolarRadius);
}

// Matrix from the ICRF to Mars' body-fixed frame: Rz(W) Rx(90 - delta0) Rz(90 + alpha0).
void BodyFixedMatrix(const MarsOrientation& o, double r[3][3]) {
    eraIr(r);
    eraRz((90.0 + o.poleRightAscension) * ERFA_DD2R, r);
    eraRx((90.0 - o.poleDeclination) * ERFA_DD2R, r);
    eraRz(o.primeMeridian * ERFA_DD2R, r);
}

struct SurfacePoint {
    double westLongitude, latitude;  // degrees, planetographic
};

SurfacePoint PointUnder(double bodyFixed[3][3], Vector3 direction) {
    double v[3], eastLongitude, latitude;
    eraRxp(bodyFixed, direction.data(), v);
    eraC2s(v, &eastLongitude, &latitude);
    return {WrapDegrees(-eastLongitude * ERFA_DR2D), Planetographic(latitude) * ERFA_DR2D};
}

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The planet is seen as it was when the light left it: its orientation then,
// and the matrix into its body-fixed frame.
MarsOrientation OrientationAtEmission(const MarsGeometry& g, double bodyFixed[3][3]) {
    const MarsOrientation o = MarsOrientationAt(DaysAfter(g.observed, -g.lightTimeDays));
    BodyFixedMatrix(o, bodyFixed);
    return o;
}

}  // namespace

MarsOrientation MarsOrientationAt(const TerrestrialTime& t) {
    const double d = (t.jd1 - ERFA_DJ00) + t.jd2;
    const double T = d / ERFA_DJC;
    const RotationModel& m = Iau2015;
    MarsOrientation o;
    o.poleRightAscension = m.raAtJ2000 + m.raPerCentury * T + Sines(m.ra, T);
    o.poleDeclination = m.decAtJ2000 + m.decPerCentury * T + Cosines(m.dec, T);
    // Reduce the day count's turns first: over two centuries W reaches 1e7
    // degrees, where the long-period terms would lose their last digits.
    double w = WrapDegrees(m.wAtJ2000 + WrapDegrees(m.wPerDay * d));
    for (const RotationTerm& term : m.w) w += term.amplitude * std::sin((term.phase + term.rate * T) * ERFA_DD2R);
    o.primeMeridian = WrapDegrees(w);
    return o;
}

MarsGeometry LocateMars(const TerrestrialTime& t) {
    MarsGeometry g;
    g.observed = t;
    const Vector3 earth = EarthFromSun(t).position;
    // Heliocentric positions stand in for barycentric ones: the Sun moves
    // some 20 km about the barycentre during the light time, under 0.1".
    PlanetState mars;
    double tau = 0;
    for (int pass = 0; pass < LightTimePasses; ++pass) {
        g.lightTimeDays = tau;
        mars = MarsFromSun(DaysAfter(t, -tau));
        g.earthFromMars = Minus(earth, mars.position);
        tau = eraPm(g.earthFromMars.data()) / ERFA_DC;
    }
    g.sunFromMars = {-mars.position[0], -mars.position[1], -mars.position[2]};
    eraPxp(mars.position.data(), mars.velocity.data(), g.orbitNormal.data());
    return g;
}

MarsObservation DescribeMars(const MarsGeometry& geometry) {
    MarsObservation result;
    MarsGeometry g = geometry;  // ERFA takes its vectors by non-const pointer
    double bodyFixed[3][3];
    const MarsOrientation o = OrientationAtEmission(g, bodyFixed);

    const SurfacePoint subEarth = PointUnder(bodyFixed, g.earthFromMars);
    const SurfacePoint subSolar = PointUnder(bodyFixed, g.sunFromMars);
    result.centralMeridian = subEarth.westLongitude;
    result.subEarthLatitude = subEarth.latitude;
    result.subSolarLongitude = subSolar.westLongitude;
    result.subSolarLatitude = subSolar.latitude;

    // Ls: the northern spring equinox is where the Sun, running along Mars'
    // orbit plane (pole h) as Mars does, crosses the equator (pole p) going
    // north, the direction p x h; Ls is the Sun's angle from it about h.
    double pole[3], orbitPole[3], equinox[3], across[3], ignored;
    eraS2c(o.poleRightAscension * ERFA_DD2R, o.poleDeclination * ERFA_DD2R, pole);
    eraPn(g.orbitNormal.data(), &ignored, orbitPole);
    eraPxp(pole, orbitPole, across);
    eraPn(across, &ignored, equinox);
    double toSun[3];
    eraPn(g.sunFromMars.data(), &ignored, toSun);
    eraPxp(equinox, toSun, across);
    const double ls = std::atan2(eraPdp(across, orbitPole), eraPdp(equinox, toSun));
    result.solarLongitude = WrapDegrees(ls * ERFA_DR2D);

    const double phase = eraSepp(g.earthFromMars.data(), g.sunFromMars.data());
    result.phaseAngle = phase * ERFA_DR2D;
    result.illuminatedFraction = (1.0 + std::cos(phase)) / 2.0;

    result.distance = eraPm(g.earthFromMars.data());
    result.lightTimeMinutes = g.lightTimeDays * 1440.0;
    result.apparentDiameter = ApparentDiameterAt(result.distance);

    // IAU 2000B precession-nutation to the true equator of date: 1 mas,
    // at 3 us where IAU 2006/2000A (eraPnm06a) costs 44 us.
    double npb[3][3], toMars[3], marsOfDate[3], poleOfDate[3];
    eraPnm00b(g.observed.jd1, g.observed.jd2, npb);
    eraSxp(-1.0, g.earthFromMars.data(), toMars);
    eraRxp(npb, toMars, marsOfDate);
    eraRxp(npb, pole, poleOfDate);
    double ra, dec, poleRa, poleDec;
    eraC2s(marsOfDate, &ra, &dec);
    eraC2s(poleOfDate, &poleRa, &poleDec);
    result.northPolePositionAngle = WrapDegrees(eraPas(ra, dec, poleRa, poleDec) * ERFA_DR2D);
    return result;
}

double ApparentDiameterAt(double distance) {
    const double radiusAu = EquatorialRadius * 1000.0 / ERFA_DAU;
    return 2.0 * std::asin(radiusAu / distance) * ERFA_DR2AS;
}

double CentralMeridianOf(const MarsGeometry& geometry) {
    double bodyFixed[3][3];
    OrientationAtEmission(geometry, bodyFixed);
    return PointUnder(bodyFixed, geometry.earthFromMars).westLongitude;
}

Result<MarsObservation> ObserveMarsAt(const Instant& instant) {
    if (!HasTimeScales(instant)) return Failure{OutsidePreciseYears};
    return ObserveMars(instant.tt);
}

}  // namespace kestrane
