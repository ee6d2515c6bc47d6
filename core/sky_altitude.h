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
    double sun = 0;            // true, as twilight is defined
};

// The altitudes of the centres of Mars and the Sun at an instant with real
// time scales, as seen from the site: the apparent places of
// apparent_place.h (the light time, the Sun's deflection, aberration, IAU
// 2000B precession-nutation), Greenwich apparent sidereal time (eraGst00b),
// and the parallax of a site on the WGS84 ellipsoid at sea level (Mars' up
// to 24", the Sun's 8.8"). Mars' seen altitude adds standard refraction
// (refraction.h), the Sun's stays true, as twilight is defined. Left out:
// polar motion and UT1 - UTC, under a second of the Earth's turning.
SkyAltitudes AltitudesAt(const Instant& instant, const ObservingSite& site);

struct MarsGeometry;
struct ApparentPlaces;
// The same from the geometry and the apparent places already found for
// `instant`, as the observer's numbers have them.
SkyAltitudes AltitudesFrom(const Instant& instant, const MarsGeometry& geometry, const ApparentPlaces& places,
                           const ObservingSite& site);

// The site as a point of the globe, for TopocentricAltitude: geocentric
// distances from the Earth's axis and from its equator, au, and the
// geodetic latitude of its zenith, radians.
struct GlobePoint {
    double fromAxis = 0, fromEquator = 0;
    double latitude = 0;
};
GlobePoint GlobePointOf(const ObservingSite& site);

// The true altitude, degrees, of a body at a geocentric hour angle and
// declination (radians) and `distance` au, as seen from `site`.
double TopocentricAltitude(const GlobePoint& site, double hourAngle, double declination, double distance);

}  // namespace kestrane
