#include "time_scale.h"

#include <erfa.h>
#include <erfam.h>

namespace kestrane {
namespace {

// ERFA's leap-second table starts here; before it eraDat answers
// TAI-UTC = 0 with a warning, 34 s wrong by 1900, so it is never asked.
constexpr int FirstUtcYear = 1960;
constexpr double FirstUtcJulianDay = 2436934.5;  // 1960 January 1, 0h

// A year that runs on with the date, for Delta T.
double DecimalYear(double jd1, double jd2) { return 2000.0 + ((jd1 - ERFA_DJ00) + jd2) / ERFA_DJY; }

// eraDtf2d adds this to its status for a second past the end of the day.
constexpr int AfterEndOfDay = 2;

// TDB is taken as TT everywhere: they differ by under 2 ms (the largest term
// is 1.66 ms over the year), in which Mars turns less than 0.00001 degrees.

}  // namespace

double EstimatedDeltaT(double y) {
    // Espenak and Meeus, Five Millennium Canon of Solar Eclipses (NASA/TP-2006-214141),
    // as given on NASA's eclipse web site, "Polynomial expressions for Delta T".
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 + t * -0.000197)));
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
    }
    const double t = y - 1950;
    return 29.07 + t * (0.407 + t * (-1.0 / 233 + t / 2547));
}

double DaysBetween(const TerrestrialTime& a, const TerrestrialTime& b) { return (b.jd1 - a.jd1) + (b.jd2 - a.jd2); }

double SecondsBetween(const TerrestrialTime& a, const TerrestrialTime& b) { return DaysBetween(a, b) * ERFA_DAYSEC; }

TimeConversion TerrestrialTimeFromUtc(const UtcReading& r) {
    TimeConversion result;
    if (r.year < FirstPreciseYear || r.year > LastPreciseYear) {
        result.status = TimeStatus::OutOfRange;
        return result;
    }

    if (r.year < FirstUtcYear) {
        // UT1 days have no leap second, so eraDtf2d flags 60 s as past the end of the day.
        double ut1, ut2;
        const int j = eraDtf2d("UT1", r.year, r.month, r.day, r.hour, r.minute, r.second, &ut1, &ut2);
        if (j != 0) return result;
        // The polynomials are written for y = year + (month - 0.5) / 12, which
        // steps at each month; a year that runs on with the date agrees at
        // mid-month and has no steps, and meets the UTC table at 1960 within 0.025 s.
        result.tt = {ut1, ut2 + EstimatedDeltaT(DecimalYear(ut1, ut2)) / ERFA_DAYSEC};
        result.fromUt1 = true;
        result.status = TimeStatus::Ok;
        return result;
    }

    // eraDtf2d and eraUtctai both return +1 past the table's horizon: a
    // warning whose value stays right (see TimeStatus::Dubious).
    double utc1, utc2, tai1, tai2, tt1, tt2;
    const int j = eraDtf2d("UTC", r.year, r.month, r.day, r.hour, r.minute, r.second, &utc1, &utc2);
    if (j < 0 || (j & AfterEndOfDay)) return result;
    const int k = eraUtctai(utc1, utc2, &tai1, &tai2);
    if (k < 0) return result;
    eraTaitt(tai1, tai2, &tt1, &tt2);
    result.tt = {tt1, tt2};
    result.status = (j == 1 || k == 1) ? TimeStatus::Dubious : TimeStatus::Ok;
    return result;
}

ClocksAt ClocksOf(const TerrestrialTime& t) {
    ClocksAt clocks;
    // Before 1960 the clock is read as UT1 = TT - Delta T, as TerrestrialTimeFromUtc takes it.
    const bool beforeUtc = (t.jd1 - FirstUtcJulianDay) + t.jd2 < 0;
    double u1 = 0, u2 = 0;
    if (beforeUtc) {
        u1 = t.jd1;
        u2 = t.jd2 - EstimatedDeltaT(DecimalYear(t.jd1, t.jd2)) / ERFA_DAYSEC;
        clocks.ut1Jd1 = u1;
        clocks.ut1Jd2 = u2;
    } else {
        double tai1, tai2;
        eraTttai(t.jd1, t.jd2, &tai1, &tai2);
        eraTaiutc(tai1, tai2, &u1, &u2);
        eraUtcut1(u1, u2, 0.0, &clocks.ut1Jd1, &clocks.ut1Jd2);
    }
    const char* scale = beforeUtc ? "UT1" : "UTC";
    const auto read = [&](int decimals) {
        int y, mo, d, hmsf[4];
        eraD2dtf(scale, decimals, u1, u2, &y, &mo, &d, hmsf);
        double fraction = hmsf[3];
        for (int i = 0; i < decimals; ++i) fraction /= 10.0;
        return UtcReading{y, mo, d, hmsf[0], hmsf[1], hmsf[2] + fraction};
    };
    clocks.utc = read(3);
    clocks.utcToSecond = read(0);
    return clocks;
}

}  // namespace kestrane
