#include "meridian_crossing.h"

#include <cmath>

#include "angles.h"
#include "mars_observation.h"

namespace kestrane {
namespace {

// A step below a millisecond (0.004 degree of turning) is settled: the
// times are shown to the second.
constexpr double SettledStepDays = 1e-8;
// Three evaluations settle a crossing from a guess a day ahead; the cap only
// guards against a surprise, which is then reported.
constexpr int MaxSteps = 8;

constexpr char NotSettled[] = "the search for a transit did not settle";

double Wrap180(double degrees) {
    const double d = WrapDegrees(degrees);
    return d >= 180.0 ? d - 360.0 : d;
}

TerrestrialTime Later(const TerrestrialTime& t, double days) { return DaysAfter(t, days); }

// Newton's method on C.M. - longitude from a guess near the crossing.
Result<TerrestrialTime> Settle(TerrestrialTime t, double westLongitude) {
    for (int i = 0; i < MaxSteps; ++i) {
        const double step = Wrap180(CentralMeridianOf(LocateMars(t)) - westLongitude) / NominalMeridianRate;
        t = DaysAfter(t, -step);
        if (std::fabs(step) < SettledStepDays) return t;
    }
    return Failure{NotSettled};
}

}  // namespace

Result<TerrestrialTime> NextCrossing(const TerrestrialTime& from, double westLongitude) {
    const double ahead = WrapDegrees(westLongitude - CentralMeridianOf(LocateMars(from)));
    Result<TerrestrialTime> t = Settle(Later(from, ahead / NominalMeridianRate), westLongitude);
    // A crossing a hair before `from` (the longitude just passed): the next turn's.
    if (t && DaysBetween(from, *t) < 0) t = Settle(Later(*t, 360.0 / NominalMeridianRate), westLongitude);
    return t;
}

Result<std::vector<TerrestrialTime>> CrossingsBetween(const TerrestrialTime& from, const TerrestrialTime& until,
                                                      double westLongitude) {
    std::vector<TerrestrialTime> crossings;
    if (DaysBetween(from, until) <= 0) return crossings;
    crossings.reserve(static_cast<std::size_t>(DaysBetween(from, until) * 1.03) + 2);
    for (Result<TerrestrialTime> t = NextCrossing(from, westLongitude); t;
         t = Settle(Later(*t, 360.0 / NominalMeridianRate), westLongitude)) {
        if (DaysBetween(*t, until) <= 0) return crossings;
        crossings.push_back(*t);
    }
    return Failure{NotSettled};
}

}  // namespace kestrane
