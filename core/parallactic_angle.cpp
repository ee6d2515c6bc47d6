#include "parallactic_angle.h"

#include <erfa.h>
#include <erfam.h>

#include "apparent_place.h"
#include "mars_observation.h"

namespace kestrane {

double ParallacticAngle(double hourAngle, double declination, double latitude) {
    return eraHd2pa(hourAngle * ERFA_DD2R, declination * ERFA_DD2R, latitude * ERFA_DD2R) * ERFA_DR2D;
}

double MarsParallacticAngleAt(const Instant& instant, const ObservingSite& site) {
    return MarsParallacticAngleFrom(instant, ApparentPlacesOf(LocateMars(instant.tt)), site);
}

double MarsParallacticAngleFrom(const Instant& instant, const ApparentPlaces& p, const ObservingSite& site) {
    // Mars' apparent place, as its altitudes take it; the parallax turns
    // the angle by under 0.01 degree.
    const double localSidereal = eraGst00b(instant.ut1.jd1, instant.ut1.jd2) * ERFA_DR2D + site.eastLongitude;
    return ParallacticAngle(localSidereal - p.marsRightAscension * 15.0, p.marsDeclination, site.latitude);
}

}  // namespace kestrane
