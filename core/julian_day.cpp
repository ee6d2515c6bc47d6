#include "julian_day.h"

#include <cmath>

TimeBaseRecord TimeBase;

void ComputeJulianDay(const LocalClockRecord& sample, double utOffsetHours) {
    TimeBaseRecord& t = TimeBase;
    t.CivilYear = static_cast<double>(sample.Year + 1900);
    t.CivilMonth = static_cast<double>(sample.Month + 1);
    t.CivilDay = static_cast<double>(sample.Day);
    t.CivilHour = static_cast<double>(sample.Hour);
    t.CivilMinute = static_cast<double>(sample.Minute);
    t.CivilSecond = static_cast<double>(sample.Second);

    // January and February count as months 13 and 14 of the year before.
    if (t.CivilMonth < 3.0) {
        t.CivilYear = t.CivilYear - 1;
        t.CivilMonth = 12.0 + t.CivilMonth;
    }
    t.CenturyTerm = std::floor(t.CivilYear / 100.0);
    t.GregorianCorrection = std::floor(t.CenturyTerm / 4.0) + (2.0 - t.CenturyTerm);
    t.DegreesPerRadian = DegreesPerRadianConstant;

    // The order of the additions is part of the result's last digits.
    double h = t.CivilMinute / 60.0 + t.CivilHour;
    h = h + t.CivilSecond / 3600.0;
    h = h + utOffsetHours;
    t.DayWithFraction = h / 24.0 + t.CivilDay;

    double jd = std::floor(365.25 * t.CivilYear) + std::floor((t.CivilMonth + 1) * 30.6001);
    jd = jd + t.DayWithFraction;
    jd = jd + 1720994.5;
    jd = jd + t.GregorianCorrection;
    t.JulianDay = jd;
    t.DaysSinceJ2000 = t.JulianDay - 2451545.0;
    t.CenturiesSinceJ2000 = t.DaysSinceJ2000 / 36525.0;
}
