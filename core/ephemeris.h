#pragma once
#include "julian_day.h"

namespace kestrane {

// The working values of one classic central-meridian computation, kept so
// that each step can be checked against hand-worked examples. Degrees, except
// helioLatitudeRadians.
struct MeridianSteps {
    double meanAnomaly = 0, trueAnomaly = 0;
    double helioLongitude = 0, radiusVector = 0;
    double helioLatitudeRadians = 0;
    double projectedLongitude = 0, projectedRadius = 0;
    double earthMeanAnomaly = 0, earthTrueAnomaly = 0;
    double earthHelioLongitude = 0, earthRadiusVector = 0;
    double geoLongitude = 0, geoLatitude = 0;
    double rightAscension = 0, declination = 0;
    double distance = 0;  // au
    double primeMeridian = 0, lightTimePrimeMeridian = 0;
    double subEarthLatitude = 0;
    double projectionC = 0, xi = 0;
};

struct ClassicMeridian {
    double centralMeridian = 0;   // degrees, [0, 360]
    double degreesToTransit = 0;  // until the prime meridian faces the Earth: 360 - centralMeridian
    MeridianSteps steps;
};

// The central meridian of Mars from two-body mean orbits of Mars and the
// Earth and the planet's rotation model: about half a degree, at a few
// microseconds. A pure function of the time.
ClassicMeridian ComputeClassicMeridian(const JulianDaySteps& time);

}  // namespace kestrane
