#pragma once
#include "local_clock.h"

// Time arguments of the ephemeris for one clock sample, refilled every update.
struct TimeBaseRecord {
    double CivilYear = 0;
    double CivilMonth = 0;
    double CivilDay = 0;
    double CivilHour = 0;
    double CivilMinute = 0;
    double CivilSecond = 0;
    double CenturyTerm = 0;
    double GregorianCorrection = 0;
    double DayWithFraction = 0;
    double DegreesPerRadian = 0;
    double JulianDay = 0;
    double DaysSinceJ2000 = 0;
    double CenturiesSinceJ2000 = 0;
};

extern TimeBaseRecord TimeBase;

// The rounded conversion factor every angle of the ephemeris goes through.
inline constexpr double DegreesPerRadianConstant = 57.29578;

void ComputeJulianDay(const LocalClockRecord& sample, double utOffsetHours);
