#include "julian_day.h"

#include <cmath>

namespace kestrane {

JulianDaySteps ComputeJulianDay(const CivilTime& time, double utOffsetHours) {
    JulianDaySteps t;
    t.civilYear = static_cast<double>(time.year);
    t.civilMonth = static_cast<double>(time.month);
    if (t.civilMonth < 3.0) {
        t.civilYear = t.civilYear - 1;
        t.civilMonth = 12.0 + t.civilMonth;
    }
    t.centuryTerm = std::floor(t.civilYear / 100.0);
    t.gregorianCorrection = std::floor(t.centuryTerm / 4.0) + (2.0 - t.centuryTerm);

    // The order of the additions is part of the result's last digits.
    double h = static_cast<double>(time.minute) / 60.0 + static_cast<double>(time.hour);
    h = h + static_cast<double>(time.second) / 3600.0;
    h = h + utOffsetHours;
    t.dayWithFraction = h / 24.0 + static_cast<double>(time.day);

    double jd = std::floor(365.25 * t.civilYear) + std::floor((t.civilMonth + 1) * 30.6001);
    jd = jd + t.dayWithFraction;
    jd = jd + 1720994.5;
    jd = jd + t.gregorianCorrection;
    t.julianDay = jd;
    t.daysSinceJ2000 = t.julianDay - 2451545.0;
    t.centuriesSinceJ2000 = t.daysSinceJ2000 / 36525.0;
    return t;
}

}  // namespace kestrane
