#include "planet_positions.h"

#include "planet_tables.h"

namespace kestrane {
namespace {

// Outside the table the theory's own velocity, or else a central difference:
// over a day's width it is good to 1e-6 of Mars' speed.
constexpr double DifferenceDays = 0.5;

PlanetState Theory(PlanetState (*theory)(double), const TerrestrialTime& t) {
    const double jd = t.jd1 + t.jd2;
    PlanetState state = theory(jd);
    if (state.velocity == Vector3{}) {
        const Vector3 after = theory(jd + DifferenceDays).position, before = theory(jd - DifferenceDays).position;
        for (int i = 0; i < 3; ++i) state.velocity[i] = (after[i] - before[i]) / (2.0 * DifferenceDays);
    }
    return state;
}

PlanetState Read(const ChebyshevTable& table, PlanetState (*theory)(double), const TerrestrialTime& t) {
    // The two parts apart until the table's own origin is taken off, so the
    // day keeps its last digits.
    const double days = (t.jd1 - table.firstJulianDay) + t.jd2;
    if (days < 0.0 || days >= table.spanDays * table.spanCount) return Theory(theory, t);
    return Evaluate(table, days);
}

}  // namespace

PlanetState MarsFromSun(const TerrestrialTime& t) { return Read(MarsTable, MarsByVsop87, t); }

PlanetState EarthFromSun(const TerrestrialTime& t) { return Read(EarthTable, EarthByEpv00, t); }

}  // namespace kestrane
