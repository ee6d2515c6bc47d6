#pragma once
#include <cstddef>

#include "planet_theory.h"

namespace kestrane {

// A position tabled as Chebyshev series over equal spans of time, as JPL
// tables its ephemerides: for each span, the coefficients of x, then y, then
// z, `coefficientCount` each, in the span's time scaled to [-1, 1].
struct ChebyshevTable {
    double firstJulianDay;  // TT, where the first span starts
    double spanDays;
    int coefficientCount;
    int spanCount;
    const double* coefficients;

    double lastJulianDay() const { return firstJulianDay + spanDays * spanCount; }
};

// The position and its rate at `daysFromFirst` (days of TT after
// firstJulianDay, within the table), by Clenshaw's recurrence.
PlanetState Evaluate(const ChebyshevTable& table, double daysFromFirst);

}  // namespace kestrane
