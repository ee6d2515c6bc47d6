#include "time_scale.h"

#include <erfa.h>
#include <erfam.h>

// TDB is taken as TT everywhere: they differ by under 2 ms (the largest term
// is 1.66 ms over the year), in which Mars turns less than 0.00001 degrees.

namespace kestrane {

double DecimalYear(double jd1, double jd2) { return 2000.0 + ((jd1 - ERFA_DJ00) + jd2) / ERFA_DJY; }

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

}  // namespace kestrane
