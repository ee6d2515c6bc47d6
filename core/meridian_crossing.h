#pragma once
#include <vector>

#include "result.h"
#include "time_scale.h"

namespace kestrane {

// When a given longitude of Mars crosses the central meridian, on the precise
// ephemeris: the instants where C.M. - longitude passes 0 going up.

// The nominal rate of the central meridian that the Newton steps divide by.
// The true rate strays from it by about 0.1 per cent, so each step shrinks
// the error a thousandfold.
inline constexpr double NominalMeridianRate = 350.892;  // degrees a day

// The first crossing of `westLongitude` (degrees, taken modulo 360) at or
// after `from`, found to about a millisecond, or why the search did not settle.
Result<TerrestrialTime> NextCrossing(const TerrestrialTime& from, double westLongitude);

// Every crossing from `from` (inclusive) to `until` (exclusive), in order.
Result<std::vector<TerrestrialTime>> CrossingsBetween(const TerrestrialTime& from, const TerrestrialTime& until,
                                                      double westLongitude);

}  // namespace kestrane
