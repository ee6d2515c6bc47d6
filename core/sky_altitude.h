#pragma once

#include "instant.h"

namespace kestrane {

// Where the observer stands: geodetic latitude (north +) and east longitude, degrees.
struct ObservingSite {
    double latitude = 0;
    double eastLongitude = 0;
};

// The Sun counts as down for observing below this altitude (civil twilight's
// end), unless the observer sets another limit.
inline constexpr double SunDownAltitude = -6.0;

struct SkyAltitudes {
    double mars = 0;           // degrees above the horizon, as Mars is seen: with standard refraction
    double marsGeometric = 0;  // the true altitude, for rise and set
    double sun = 0;            // geometric, as twilight is defined
};

// The altitudes of the centres of Mars and the Sun at an instant with real
// time scales. The model: the geocentric directions of the
// precise ephemeris (Mars with its light time, the Sun geometric), IAU 2000B
// precession-nutation and Greenwich apparent sidereal time (ERFA's
// eraPnm00b and eraGst00b), then the horizon of the site; Mars' seen
// altitude adds standard refraction (refraction.h), the Sun's stays true, as
// twilight is defined. Left out: polar motion, aberration (20") and the
// parallax of Mars (under 25"): all far below what matters for whether a
// planet clears the trees.
SkyAltitudes AltitudesAt(const Instant& instant, const ObservingSite& site);

}  // namespace kestrane
