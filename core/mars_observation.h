#pragma once
#include "instant.h"
#include "result.h"
#include "time_scale.h"
#include "vector3.h"

namespace kestrane {

// The precise ephemeris of Mars: the planets of planet_positions.h, the
// light time, and the IAU 2015 rotation model. Positions are geometric, as
// the physical ephemerides give them: aberration would move the central
// meridian by at most 0.0064 degrees (20.5" of annual aberration over the
// cosine of a 25-degree sub-Earth latitude).

// The orientation of Mars in the ICRF at an instant, degrees: the north pole
// (alpha0, delta0) and the prime meridian W, in [0, 360).
struct MarsOrientation {
    double poleRightAscension = 0;
    double poleDeclination = 0;
    double primeMeridian = 0;
};

MarsOrientation MarsOrientationAt(const TerrestrialTime& t);

// Where the Earth and the Sun lie as seen from Mars, in the ICRF, au, with
// Mars taken when the light that reaches the Earth at `observed` left it.
struct MarsGeometry {
    TerrestrialTime observed;
    double lightTimeDays = 0;  // Mars is taken at observed - lightTimeDays
    Vector3 earthFromMars{};   // to the Earth at `observed`
    Vector3 sunFromMars{};     // to the Sun when the light left Mars
    Vector3 orbitNormal{};     // pole of Mars' heliocentric orbit, r x v, any length
};

MarsGeometry LocateMars(const TerrestrialTime& t);

// What an observer of Mars wants to know at one instant. Degrees unless
// said; longitudes are west (IAU planetographic, growing with time as the
// planet turns), latitudes planetographic on the IAU 2015 ellipsoid.
struct MarsObservation {
    double centralMeridian = 0;      // west longitude of the sub-Earth point
    double subEarthLatitude = 0;     // De
    double subSolarLongitude = 0;    // west
    double subSolarLatitude = 0;     // Ds
    double solarLongitude = 0;       // Ls: 0 at the northern spring equinox, 90 at the northern summer solstice
    double phaseAngle = 0;           // Sun-Mars-Earth
    double illuminatedFraction = 0;  // of the disc, (1 + cos phase) / 2
    double apparentDiameter = 0;     // equatorial, arcseconds
    double distance = 0;             // au, Earth at observation to Mars at emission
    double lightTimeMinutes = 0;
    // Of Mars' north pole, counted from the north of the Earth's true
    // equator of date through the east.
    double northPolePositionAngle = 0;
};

MarsObservation DescribeMars(const MarsGeometry& geometry);

inline MarsObservation ObserveMars(const TerrestrialTime& t) { return DescribeMars(LocateMars(t)); }

// DescribeMars(geometry).centralMeridian alone, for searches that need no more.
double CentralMeridianOf(const MarsGeometry& geometry);

// The equatorial diameter, arcseconds, of Mars seen from `distance` au.
double ApparentDiameterAt(double distance);

inline constexpr char OutsidePreciseYears[] = "the precise ephemeris covers 1900 to 2100 (UTC) only";

// Mars at an instant with real time scales (1900 to 2100).
Result<MarsObservation> ObserveMarsAt(const Instant& instant);

}  // namespace kestrane
