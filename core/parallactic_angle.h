#pragma once

#include "instant.h"
#include "sky_altitude.h"

namespace kestrane {

// The parallactic angle: at the object, the angle from the direction of the
// celestial north pole to that of the zenith, positive west of the meridian
// (Meeus, Astronomical Algorithms, 2nd ed., eq. 14.1). An alt-azimuth
// telescope turns the view by it. Degrees in and out, in (-180, 180].
double ParallacticAngle(double hourAngle, double declination, double latitude);

// Of Mars from a site, at its apparent place as AltitudesAt takes it.
double MarsParallacticAngleAt(const Instant& instant, const ObservingSite& site);

struct ApparentPlaces;
// The same from the apparent places already found for `instant`.
double MarsParallacticAngleFrom(const Instant& instant, const ApparentPlaces& places, const ObservingSite& site);

}  // namespace kestrane
