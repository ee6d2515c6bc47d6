#pragma once
#include "civil_time.h"

namespace kestrane {

// Every angle of the classic ephemeris goes through this rounded factor; its
// last digits are part of the published results.
inline constexpr double DegreesPerRadian = 57.29578;

// The Julian day of a clock reading, with the steps of the calendar method
// (Meeus, Astronomical Algorithms, ch. 7) kept for checking by hand.
struct JulianDaySteps {
    double civilYear = 0;   // January and February count in the year before
    double civilMonth = 0;  // ... as months 13 and 14
    double centuryTerm = 0;
    double gregorianCorrection = 0;
    double dayWithFraction = 0;
    double julianDay = 0;
    double daysSinceJ2000 = 0;
    double centuriesSinceJ2000 = 0;
};

// utOffsetHours is added to the reading to get Universal Time.
JulianDaySteps ComputeJulianDay(const CivilTime& time, double utOffsetHours);

}  // namespace kestrane
