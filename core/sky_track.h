#pragma once
#include <vector>

#include "instant.h"
#include "sky_altitude.h"
#include "time_scale.h"

namespace kestrane {

// Mars as seen from its true altitude, with refraction, as SkyAltitudes::mars
// is: the night's searches judge it so.
double SeenMarsAltitude(double geometricAltitude);

// The sky over a site through a span of time, for searches that ask for
// thousands of altitudes: AltitudesAt's model evaluated every six hours,
// and cubic interpolation between. The apparent places and distances of
// Mars and the Sun and the central meridian less its mean rate change so
// smoothly that the interpolation adds some 1e-9 degrees (see its test); the
// parallax is taken at each altitude, since it turns with the Earth.
class SkyTrack {
public:
    // The span from `from` for `days`; both within the precise ephemeris.
    SkyTrack(const TerrestrialTime& from, double days, const ObservingSite& site);

    // Days of TT since `from`, anywhere within the span.
    double MarsGeometricAltitude(double t) const;
    double MarsAltitude(double t) const { return SeenMarsAltitude(MarsGeometricAltitude(t)); }
    double SunAltitude(double t) const;
    // Mars' hour angle, radians, in (-pi, pi].
    double MarsHourAngle(double t) const;
    // The Sun's apparent radius, degrees.
    double SunSemidiameter(double t) const;
    // West longitude, degrees, [0, 360).
    double CentralMeridian(double t) const;

    const TerrestrialTime& from() const { return from_; }
    double days() const { return days_; }
    TerrestrialTime At(double t) const { return DaysAfter(from_, t); }

private:
    struct Node {
        double marsRa, marsDec, marsDistance, sunRa, sunDec, sunDistance;  // apparent, of date; au
        double siderealResidual;  // local apparent sidereal time less its mean rate, radians
        double meridianResidual;  // the central meridian less its mean rate, degrees
    };
    Node Interpolated(double t) const;

    TerrestrialTime from_;
    double days_;
    GlobePoint globe_;
    std::vector<Node> nodes_;  // at (k - 1) * step for k = 0, 1, ...
};

}  // namespace kestrane
