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

// The years the precise ephemeris answers for.
inline constexpr int FirstPreciseYear = 1900;
inline constexpr int LastPreciseYear = 2100;

enum class TimeStatus {
    Ok,
    // Past the horizon of ERFA's leap-second table (five years after its
    // release). The time is computed with the last TAI-UTC the table knows,
    // which stays right until a new leap second is announced.
    Dubious,
    OutOfRange,      // outside FirstPreciseYear..LastPreciseYear: no time is given
    InvalidReading,  // no such date or time, e.g. 23:59:60 on a day without a leap second
};

// True when the status comes with a usable time (Ok or Dubious).
constexpr bool HasTime(TimeStatus status) { return status == TimeStatus::Ok || status == TimeStatus::Dubious; }

struct TimeConversion {
    TimeStatus status = TimeStatus::InvalidReading;
    TerrestrialTime tt;    // meaningful only when HasTime(status)
    bool fromUt1 = false;  // the reading was before 1960 and taken as UT1, with an estimated Delta T
};

// TT for a clock reading: through ERFA's leap-second table from 1960 on, and
// as UT1 plus an estimated Delta T before.
TimeConversion TerrestrialTimeFromUtc(const UtcReading& reading);

// Delta T = TT - UT1 in seconds for a decimal year from 1900 to 1961, from
// the polynomials of Espenak and Meeus (2006).
double EstimatedDeltaT(double decimalYear);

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

// Days and seconds from a to b.
double DaysBetween(const TerrestrialTime& a, const TerrestrialTime& b);
double SecondsBetween(const TerrestrialTime& a, const TerrestrialTime& b);

}  // namespace kestrane
