#include "meridian_crossing.h"

#include <cmath>

#include "angles.h"
#include "mars_observation.h"

namespace kestrane {
namespace {

// The C.M. is given to 1e-6 degree, some 0.25 ms of its turning: a step
// below a millisecond has done all it can.
constexpr double SettledStepDays = 1e-8;
// Three evaluations settle a crossing from a guess a day ahead; the cap only
// guards against a surprise.
constexpr int MaxSteps = 8;

double Wrap180(double degrees) {
    const double d = WrapDegrees(degrees);
    return d >= 180.0 ? d - 360.0 : d;
}

TerrestrialTime Later(const TerrestrialTime& t, double days) { return {t.jd1, t.jd2 + days}; }

// Newton's method on C.M. - longitude from a guess near the crossing.
TerrestrialTime Settle(TerrestrialTime t, double westLongitude) {
    for (int i = 0; i < MaxSteps; ++i) {
        const double step = Wrap180(CentralMeridianOf(LocateMars(t)) - westLongitude) / NominalMeridianRate;
        t.jd2 -= step;
        if (std::fabs(step) < SettledStepDays) break;
    }
    return t;
}

}  // namespace

TerrestrialTime NextCrossing(const TerrestrialTime& from, double westLongitude) {
    const double ahead = WrapDegrees(westLongitude - CentralMeridianOf(LocateMars(from)));
    TerrestrialTime t = Settle(Later(from, ahead / NominalMeridianRate), westLongitude);
    // A crossing a hair before `from` (the longitude just passed): the next turn's.
    if (DaysBetween(from, t) < 0) t = Settle(Later(t, 360.0 / NominalMeridianRate), westLongitude);
    return t;
}

std::vector<TerrestrialTime> CrossingsBetween(const TerrestrialTime& from, const TerrestrialTime& until,
                                              double westLongitude) {
    std::vector<TerrestrialTime> crossings;
    if (DaysBetween(from, until) <= 0) return crossings;
    crossings.reserve(static_cast<std::size_t>(DaysBetween(from, until) * 1.03) + 2);
    for (TerrestrialTime t = NextCrossing(from, westLongitude); DaysBetween(t, until) > 0;
         t = Settle(Later(t, 360.0 / NominalMeridianRate), westLongitude)) {
        crossings.push_back(t);
    }
    return crossings;
}

}  // namespace kestrane
