#include "instant.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "civil_time.h"

namespace kestrane {
namespace {

// ERFA's leap-second table starts here; before it eraDat answers TAI-UTC = 0
// with a warning, 34 s wrong by 1900, so it is never asked.
constexpr double FirstUtcJulianDay = 2436934.5;  // 1960 January 1, 0h

// eraDtf2d adds this to its status for a second past the end of the day.
constexpr int AfterEndOfDay = 2;

constexpr char NoSuchReading[] = "no such date and time";

bool IsLeapSecond(const UtcReading& r) { return r.second >= 60.0; }

// Outside the precise years only the calendar is checked: there is no
// leap-second table to say whether a 23:59:60 happened.
Result<Instant> UnscaledInstant(const UtcReading& r) {
    // The Gregorian leap years repeat every 400 years: a year of the same
    // place in the cycle checks the date for any year.
    const int sameLeapYear = 2000 + ((r.year % 400) + 400) % 400;
    if (!(r.second >= 0 && r.second < 60) ||
        !IsValidCivilTime(sameLeapYear, r.month, r.day, r.hour, r.minute, static_cast<int>(r.second)))
        return Failure{NoSuchReading};
    Instant instant;
    instant.utc = r;
    instant.status = TimeScaleStatus::Unscaled;
    double jd1 = 0, jd2 = 0;
    if (eraCal2jd(r.year, r.month, r.day, &jd1, &jd2) == 0) {
        jd2 += (60.0 * (60 * r.hour + r.minute) + r.second) / ERFA_DAYSEC;
        instant.tt = {jd1, jd2};
        instant.ut1 = {jd1, jd2};
    }
    return instant;
}

}  // namespace

Result<Instant> InstantFromUtc(const UtcReading& r) {
    if (r.year < FirstPreciseYear || r.year > LastPreciseYear) return UnscaledInstant(r);

    Instant instant;
    instant.utc = r;
    if (r.year < FirstUtcYear) {
        // UT1 days have no leap second, so eraDtf2d flags 60 s as past the end of the day.
        double ut1, ut2;
        if (eraDtf2d("UT1", r.year, r.month, r.day, r.hour, r.minute, r.second, &ut1, &ut2) != 0)
            return Failure{NoSuchReading};
        // The polynomials are written for y = year + (month - 0.5) / 12, which
        // steps at each month; a year that runs on with the date agrees at
        // mid-month and has no steps, and meets the UTC table at 1960 within 0.025 s.
        instant.tt = {ut1, ut2 + EstimatedDeltaT(DecimalYear(ut1, ut2)) / ERFA_DAYSEC};
        instant.ut1 = {ut1, ut2};
        instant.status = TimeScaleStatus::DeltaTModel;
        return instant;
    }

    // eraDtf2d and eraUtctai both return +1 past the table's horizon: a
    // warning whose value stays right until a new leap second is announced.
    double utc1, utc2, tai1, tai2, tt1, tt2;
    const int j = eraDtf2d("UTC", r.year, r.month, r.day, r.hour, r.minute, r.second, &utc1, &utc2);
    if (j < 0 || (j & AfterEndOfDay)) return Failure{NoSuchReading};
    const int k = eraUtctai(utc1, utc2, &tai1, &tai2);
    if (k < 0) return Failure{NoSuchReading};
    eraTaitt(tai1, tai2, &tt1, &tt2);
    instant.tt = {tt1, tt2};
    // UT1 = TAI - (TAI - UTC) with UT1 - UTC taken as 0, as eraUtcut1 works
    // it out, without finding the date and TAI a second time.
    double taiMinusUtc = 0;
    eraDat(r.year, r.month, r.day, 0.0, &taiMinusUtc);
    eraTaiut1(tai1, tai2, -taiMinusUtc, &instant.ut1.jd1, &instant.ut1.jd2);
    instant.status = (j == 1 || k == 1) ? TimeScaleStatus::Extrapolated
                     : IsLeapSecond(r)  ? TimeScaleStatus::LeapSecond
                                        : TimeScaleStatus::Exact;
    return instant;
}

namespace {

struct ClockDate {
    const char* scale;
    double jd1, jd2;
};

// The date the clock reads at `tt`: UT1 before 1960, UTC from then on.
ClockDate ClockDateAt(const TerrestrialTime& t, UniversalTime* ut1) {
    const bool beforeUtc = (t.jd1 - FirstUtcJulianDay) + t.jd2 < 0;
    if (beforeUtc) {
        const UniversalTime u = {t.jd1, t.jd2 - EstimatedDeltaT(DecimalYear(t.jd1, t.jd2)) / ERFA_DAYSEC};
        if (ut1) *ut1 = u;
        return {"UT1", u.jd1, u.jd2};
    }
    double tai1, tai2, u1, u2;
    eraTttai(t.jd1, t.jd2, &tai1, &tai2);
    eraTaiutc(tai1, tai2, &u1, &u2);
    if (ut1) eraUtcut1(u1, u2, 0.0, &ut1->jd1, &ut1->jd2);
    return {"UTC", u1, u2};
}

UtcReading ReadClock(const ClockDate& date, int decimals) {
    int y, mo, d, hmsf[4];
    eraD2dtf(date.scale, decimals, date.jd1, date.jd2, &y, &mo, &d, hmsf);
    double fraction = hmsf[3];
    for (int i = 0; i < decimals; ++i) fraction /= 10.0;
    return UtcReading{y, mo, d, hmsf[0], hmsf[1], hmsf[2] + fraction};
}

}  // namespace

Instant InstantAt(const TerrestrialTime& tt) {
    Instant instant;
    instant.tt = tt;
    const ClockDate date = ClockDateAt(tt, &instant.ut1);
    instant.utc = ReadClock(date, 3);
    if (const auto again = InstantFromUtc(instant.utc)) instant.status = again->status;
    return instant;
}

UtcReading UtcToSecond(const Instant& instant) {
    // A reading of whole seconds, as every clock gives, is its own rounding.
    if (instant.utc.second == std::floor(instant.utc.second) || !HasTimeScales(instant)) {
        UtcReading r = instant.utc;
        r.second = std::floor(r.second);
        return r;
    }
    return ReadClock(ClockDateAt(instant.tt, nullptr), 0);
}

std::string_view TimeScaleName(TimeScaleStatus status) {
    switch (status) {
        case TimeScaleStatus::Exact: return "exact";
        case TimeScaleStatus::LeapSecond: return "leap-second";
        case TimeScaleStatus::Extrapolated: return "extrapolated";
        case TimeScaleStatus::DeltaTModel: return "delta-t-model";
        case TimeScaleStatus::Unscaled: return "unscaled";
    }
    return "";
}

Instant InstantAfter(const Instant& from, double seconds) {
    return InstantAt(DaysAfter(from.tt, seconds / 86400.0));
}

}  // namespace kestrane
