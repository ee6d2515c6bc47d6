#pragma once

namespace kestrane {

// A reading of a UTC clock, proleptic Gregorian. Before 1960, when there was
// no UTC, the reading is taken as UT1, the time kept by the Earth's rotation.
struct UtcReading {
    int year = 2000;
    int month = 1;  // 1-12
    int day = 1;
    int hour = 12;
    int minute = 0;
    double second = 0;  // up to 60.999... in the last minute of a day that ends in a leap second
};

// An instant of Terrestrial Time as a two-part Julian date, ERFA's way:
// the sum is the date, and splitting it keeps the sub-millisecond digits a
// single double would lose. TDB is taken as TT (see time_scale.cpp).
struct TerrestrialTime {
    double jd1 = 2451545.0;
    double jd2 = 0.0;
};

// An instant of UT1, the time kept by the Earth's rotation, as a two-part Julian date.
struct UniversalTime {
    double jd1 = 2451545.0;
    double jd2 = 0.0;
};

// The years the precise ephemeris answers for.
inline constexpr int FirstPreciseYear = 1900;
inline constexpr int LastPreciseYear = 2100;

// ERFA's leap-second table starts in 1960; before it the clock is read as UT1.
inline constexpr int FirstUtcYear = 1960;

// Delta T = TT - UT1 in seconds for a decimal year from 1900 to 1961, from
// the polynomials of Espenak and Meeus (2006).
double EstimatedDeltaT(double decimalYear);

// A year that runs on with a Julian date, for Delta T.
double DecimalYear(double jd1, double jd2);

// The instant `days` of TT after (or before) t: the one way to move a TT
// date, on its second part, where the precision is.
constexpr TerrestrialTime DaysAfter(const TerrestrialTime& t, double days) { return {t.jd1, t.jd2 + days}; }

// Days and seconds from a to b.
double DaysBetween(const TerrestrialTime& a, const TerrestrialTime& b);
double SecondsBetween(const TerrestrialTime& a, const TerrestrialTime& b);

}  // namespace kestrane
