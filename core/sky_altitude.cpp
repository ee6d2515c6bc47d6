#include "sky_altitude.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "apparent_place.h"
#include "mars_observation.h"
#include "refraction.h"

namespace kestrane {

GlobePoint GlobePointOf(const ObservingSite& site) {
    double xyz[3] = {0, 0, 0};
    eraGd2gc(ERFA_WGS84, 0.0, site.latitude * ERFA_DD2R, 0.0, xyz);
    return {xyz[0] / ERFA_DAU, xyz[2] / ERFA_DAU, site.latitude * ERFA_DD2R};
}

double TopocentricAltitude(const GlobePoint& site, double hourAngle, double declination, double distance) {
    // In the frame of the site's meridian: x to where it meets the equator,
    // z to the pole. The body less the site, onto the zenith.
    const double x = distance * std::cos(declination) * std::cos(hourAngle) - site.fromAxis;
    const double y = distance * std::cos(declination) * std::sin(hourAngle);
    const double z = distance * std::sin(declination) - site.fromEquator;
    const double up = x * std::cos(site.latitude) + z * std::sin(site.latitude);
    return std::asin(std::clamp(up / std::sqrt(x * x + y * y + z * z), -1.0, 1.0)) * ERFA_DR2D;
}

SkyAltitudes AltitudesAt(const Instant& instant, const ObservingSite& site) {
    const MarsGeometry g = LocateMars(instant.tt);
    return AltitudesFrom(instant, g, ApparentPlacesOf(g), site);
}

SkyAltitudes AltitudesFrom(const Instant& instant, const MarsGeometry& g, const ApparentPlaces& p,
                           const ObservingSite& site) {
    const double marsDistance = std::hypot(g.earthFromMars[0], g.earthFromMars[1], g.earthFromMars[2]);
    const double sunDistance = std::hypot(g.sunFromMars[0] - g.earthFromMars[0], g.sunFromMars[1] - g.earthFromMars[1],
                                          g.sunFromMars[2] - g.earthFromMars[2]);
    const double localSidereal = eraGst00b(instant.ut1.jd1, instant.ut1.jd2) + site.eastLongitude * ERFA_DD2R;
    const GlobePoint globe = GlobePointOf(site);
    const auto altitude = [&](double raHours, double decDegrees, double distance) {
        return TopocentricAltitude(globe, localSidereal - raHours * 15.0 * ERFA_DD2R, decDegrees * ERFA_DD2R, distance);
    };
    const double marsAltitude = altitude(p.marsRightAscension, p.marsDeclination, marsDistance);
    return {ApparentAltitude(marsAltitude), marsAltitude, altitude(p.sunRightAscension, p.sunDeclination, sunDistance)};
}

}  // namespace kestrane
