#pragma once
#include <vector>

#include "time_scale.h"

namespace kestrane {

// When a given longitude of Mars crosses the central meridian, on the precise
// ephemeris: the instants where C.M. - longitude passes 0 going up.

// The nominal rate of the central meridian that the Newton steps divide by.
// The true rate strays from it by about 0.1 per cent, so each step shrinks
// the error a thousandfold.
inline constexpr double NominalMeridianRate = 350.892;  // degrees a day

// The first crossing of `westLongitude` (degrees, taken modulo 360) at or
// after `from`, found to about a millisecond.
TerrestrialTime NextCrossing(const TerrestrialTime& from, double westLongitude);

// Every crossing from `from` (inclusive) to `until` (exclusive), in order.
std::vector<TerrestrialTime> CrossingsBetween(const TerrestrialTime& from, const TerrestrialTime& until,
                                              double westLongitude);

// The clocks at an instant: UTC (UT1 before 1960, as TerrestrialTimeFromUtc
// takes it) and UT1, which turns the Earth. UT1 - UTC (under 0.9 s) is left
// out from 1960 on.
struct ClocksAt {
    UtcReading utc;          // to the millisecond
    UtcReading utcToSecond;  // rounded to the whole second (a leap second stays 23:59:60)
    double ut1Jd1 = 0, ut1Jd2 = 0;
};

// For instants from 1900 to 2100.
ClocksAt ClocksOf(const TerrestrialTime& t);

}  // namespace kestrane
