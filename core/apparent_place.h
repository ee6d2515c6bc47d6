#pragma once

#include "mars_observation.h"

namespace kestrane {

enum class ElongationSide { Morning, Evening };

// Where Mars and the Sun are seen from the Earth's centre: apparent places
// on the true equator and equinox of date.
struct ApparentPlaces {
    double marsRightAscension = 0;  // hours, [0, 24)
    double marsDeclination = 0;     // degrees
    double sunRightAscension = 0;
    double sunDeclination = 0;
    double elongation = 0;  // Sun-Earth-Mars, degrees
    // East of the Sun in ecliptic longitude, Mars follows it down in the
    // evening; west of it, Mars rises before it in the morning.
    ElongationSide side = ElongationSide::Morning;
    // Q: position angle of the greatest defect of illumination, opposite the
    // Sun's direction on the sky, from the north through the east, degrees.
    double defectPositionAngle = 0;
};

// At the geometry's instant, with its light time: its Mars seen from the
// Earth of planet_positions.h, the Sun's deflection of its light, annual
// aberration, IAU 2000B precession-nutation.
ApparentPlaces ApparentPlacesOf(const MarsGeometry& geometry);

// The same at TT `t` for Mars at `marsFromSun` (ICRF, au), already taken
// when its light left.
ApparentPlaces ApparentPlacesFrom(const TerrestrialTime& t, Vector3 marsFromSun);

}  // namespace kestrane
