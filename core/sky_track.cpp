#include "sky_track.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "apparent_place.h"
#include "mars_observation.h"
#include "meridian_crossing.h"
#include "refraction.h"

namespace kestrane {
namespace {

constexpr double NodeStep = 0.25;  // days

// The Earth's rotation rate, radians per day of UT1 (ERFA's eraEra00: 1.00273781191135448 turns a day).
constexpr double SiderealRate = ERFA_D2PI * 1.00273781191135448;
// The Sun's radius as the IAU 2015 nominal value over the astronomical unit, degrees at 1 au:
// 695700 km (IAU 2015 Resolution B3) / 149597870.7 km (IAU 2012 Resolution B2).
constexpr double SunRadiusAtOneAu = 695700.0 / 149597870.7 * ERFA_DR2D;

double Unwrapped(double value, double previous, double turn) {
    return previous + std::remainder(value - previous, turn);
}

}  // namespace

double SeenMarsAltitude(double geometricAltitude) { return ApparentAltitude(geometricAltitude); }

SkyTrack::SkyTrack(const TerrestrialTime& from, double days, const ObservingSite& site)
    : from_(from), days_(days), globe_(GlobePointOf(site)) {
    const int count = static_cast<int>(std::ceil(days / NodeStep)) + 3;
    nodes_.reserve(count);
    for (int k = 0; k < count; ++k) {
        const double t = (k - 1) * NodeStep;
        const TerrestrialTime tt = At(t);
        const Instant instant = InstantAt(tt);
        const double gast = eraGst00b(instant.ut1.jd1, instant.ut1.jd2);
        const MarsGeometry g = LocateMars(tt);
        const ApparentPlaces places = ApparentPlacesOf(g);
        double sun[3];
        for (int i = 0; i < 3; ++i) sun[i] = g.sunFromMars[i] - g.earthFromMars[i];
        Node node;
        node.marsRa = places.marsRightAscension * 15.0 * ERFA_DD2R;
        node.marsDec = places.marsDeclination * ERFA_DD2R;
        node.marsDistance = std::hypot(g.earthFromMars[0], g.earthFromMars[1], g.earthFromMars[2]);
        node.sunRa = places.sunRightAscension * 15.0 * ERFA_DD2R;
        node.sunDec = places.sunDeclination * ERFA_DD2R;
        node.sunDistance = eraPm(sun);
        node.siderealResidual = gast + site.eastLongitude * ERFA_DD2R - SiderealRate * t;
        node.meridianResidual = CentralMeridianOf(g) - NominalMeridianRate * t;
        if (!nodes_.empty()) {
            const Node& p = nodes_.back();
            node.marsRa = Unwrapped(node.marsRa, p.marsRa, ERFA_D2PI);
            node.sunRa = Unwrapped(node.sunRa, p.sunRa, ERFA_D2PI);
            node.siderealResidual = Unwrapped(node.siderealResidual, p.siderealResidual, ERFA_D2PI);
            node.meridianResidual = Unwrapped(node.meridianResidual, p.meridianResidual, 360.0);
        }
        nodes_.push_back(node);
    }
}

SkyTrack::Node SkyTrack::Interpolated(double t) const {
    // Cubic Lagrange through the nodes on either side of t.
    const int last = static_cast<int>(nodes_.size()) - 3;
    int k = static_cast<int>(std::floor(t / NodeStep)) + 1;  // node k holds (k - 1) * step <= t
    k = std::clamp(k, 1, last);
    const double u = t / NodeStep - (k - 1);  // 0..1 between nodes k and k + 1
    const double w0 = -u * (u - 1) * (u - 2) / 6, w1 = (u + 1) * (u - 1) * (u - 2) / 2;
    const double w2 = -(u + 1) * u * (u - 2) / 2, w3 = (u + 1) * u * (u - 1) / 6;
    const Node &a = nodes_[k - 1], &b = nodes_[k], &c = nodes_[k + 1], &d = nodes_[k + 2];
    const auto mix = [&](double Node::*field) { return w0 * a.*field + w1 * b.*field + w2 * c.*field + w3 * d.*field; };
    return {mix(&Node::marsRa),   mix(&Node::marsDec),     mix(&Node::marsDistance),     mix(&Node::sunRa),
            mix(&Node::sunDec),   mix(&Node::sunDistance), mix(&Node::siderealResidual), mix(&Node::meridianResidual)};
}

double SkyTrack::MarsGeometricAltitude(double t) const {
    const Node n = Interpolated(t);
    return TopocentricAltitude(globe_, n.siderealResidual + SiderealRate * t - n.marsRa, n.marsDec, n.marsDistance);
}

double SkyTrack::SunAltitude(double t) const {
    const Node n = Interpolated(t);
    return TopocentricAltitude(globe_, n.siderealResidual + SiderealRate * t - n.sunRa, n.sunDec, n.sunDistance);
}

double SkyTrack::MarsHourAngle(double t) const {
    const Node n = Interpolated(t);
    return std::remainder(n.siderealResidual + SiderealRate * t - n.marsRa, ERFA_D2PI);
}

double SkyTrack::SunSemidiameter(double t) const { return SunRadiusAtOneAu / Interpolated(t).sunDistance; }

double SkyTrack::CentralMeridian(double t) const {
    return WrapDegrees(Interpolated(t).meridianResidual + NominalMeridianRate * t);
}

}  // namespace kestrane
