#include "apparent_place.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "angles.h"
#include "planet_positions.h"

namespace kestrane {
namespace {

struct Direction {
    double ra, dec;  // radians, of date
};

Direction OfDate(double npb[3][3], double unit[3]) {
    double ofDate[3];
    eraRxp(npb, unit, ofDate);
    Direction d;
    eraC2s(ofDate, &d.ra, &d.dec);
    d.ra = eraAnp(d.ra);
    return d;
}

// Ecliptic longitude of date, radians, on the mean obliquity: the true
// obliquity differs by 9" at most, nothing to the side of the Sun.
double EclipticLongitude(const Direction& d, double obliquity) {
    double v[3];
    eraS2c(d.ra, d.dec, v);
    return std::atan2(v[1] * std::cos(obliquity) + v[2] * std::sin(obliquity), v[0]);
}

}  // namespace

ApparentPlaces ApparentPlacesOf(const MarsGeometry& geometry) {
    const Vector3& s = geometry.sunFromMars;
    return ApparentPlacesFrom(geometry.observed, {-s[0], -s[1], -s[2]});
}

ApparentPlaces ApparentPlacesFrom(const TerrestrialTime& t, Vector3 marsFromSun) {
    // Aberration takes the Earth's heliocentric velocity for its barycentric
    // one: they differ by the Sun's 13 m/s, 0.009".
    PlanetState earth = EarthFromSun(t);
    double velocity[3];
    eraSxp(1.0 / ERFA_DC, earth.velocity.data(), velocity);
    const double lorentz = std::sqrt(1.0 - eraPdp(velocity, velocity));
    double sunDirection[3], earthDistance;
    eraPn(earth.position.data(), &earthDistance, sunDirection);  // the Earth seen from the Sun
    double toSun[3];
    eraSxp(-1.0, sunDirection, toSun);

    // The Sun bends Mars' light by milliarcseconds away from conjunction,
    // up to 1.7" behind the Sun.
    double toMars[3], fromSun[3], unit, deflected[3], mars[3], ignored;
    eraPmp(marsFromSun.data(), earth.position.data(), toMars);
    eraPn(toMars, &ignored, toMars);
    eraPn(marsFromSun.data(), &unit, fromSun);
    eraLd(1.0, toMars, fromSun, sunDirection, earthDistance, 1e-9, deflected);
    eraAb(deflected, velocity, earthDistance, lorentz, mars);
    double sun[3];
    eraAb(toSun, velocity, earthDistance, lorentz, sun);

    double npb[3][3];
    eraPnm00b(t.jd1, t.jd2, npb);
    const Direction m = OfDate(npb, mars);
    const Direction s = OfDate(npb, sun);

    ApparentPlaces p;
    p.marsRightAscension = m.ra * ERFA_DR2D / 15.0;
    if (p.marsRightAscension >= 24.0) p.marsRightAscension = 0.0;
    p.marsDeclination = m.dec * ERFA_DR2D;
    p.sunRightAscension = s.ra * ERFA_DR2D / 15.0;
    if (p.sunRightAscension >= 24.0) p.sunRightAscension = 0.0;
    p.sunDeclination = s.dec * ERFA_DR2D;
    p.elongation = eraSeps(m.ra, m.dec, s.ra, s.dec) * ERFA_DR2D;
    const double obliquity = eraObl06(t.jd1, t.jd2);
    const double ahead = std::remainder(EclipticLongitude(m, obliquity) - EclipticLongitude(s, obliquity), ERFA_D2PI);
    p.side = ahead > 0 ? ElongationSide::Evening : ElongationSide::Morning;
    p.defectPositionAngle = WrapDegrees(eraPas(m.ra, m.dec, s.ra, s.dec) * ERFA_DR2D + 180.0);
    return p;
}

}  // namespace kestrane
