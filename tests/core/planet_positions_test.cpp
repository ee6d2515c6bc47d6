// The planet tables against the theories they were fitted to.
#include "planet_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "planet_tables.h"

namespace kestrane {
namespace {

constexpr double KmPerAu = 149597870.7;

double Km(const Vector3& a, const Vector3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) * KmPerAu;
}

struct Planet {
    const char* name;
    PlanetState (*read)(const TerrestrialTime&);
    PlanetState (*theory)(double);
    const ChebyshevTable& table;
    double worstKm;  // measured
};
const Planet Planets[] = {
    {"Mars", MarsFromSun, MarsByVsop87, MarsTable, 0.02},
    {"Earth", EarthFromSun, EarthByEpv00, EarthTable, 0.7},
};

TEST(PlanetPositions, TheTablesKeepToTheirTheoriesThroughoutAndAcrossTheirSpans) {
    // Times wander through the whole table, and a second either side of
    // every 40th join, where a fault in the spans' bookkeeping would show.
    for (const Planet& p : Planets) {
        SCOPED_TRACE(p.name);
        double worst = 0, worstRate = 0;
        const auto check = [&](double jd) {
            const PlanetState got = p.read({jd, 0.0});
            worst = std::max(worst, Km(got.position, p.theory(jd).position));
            const Vector3 after = p.theory(jd + 0.01).position, before = p.theory(jd - 0.01).position;
            Vector3 rate;
            for (int i = 0; i < 3; ++i) rate[i] = (after[i] - before[i]) / 0.02;
            worstRate = std::max(worstRate, Km(got.velocity, rate));
        };
        for (double jd = p.table.firstJulianDay + 0.1; jd < p.table.lastJulianDay(); jd += 17.37) check(jd);
        for (int span = 40; span < p.table.spanCount; span += 40) {
            const double join = p.table.firstJulianDay + span * p.table.spanDays;
            check(join - 1.0 / 86400), check(join + 1.0 / 86400);
        }
        EXPECT_LT(worst, p.worstKm);
        // km a day, measured 6.1 for the Earth: 2.4e-6 of its motion, 5e-5" of aberration.
        EXPECT_LT(worstRate, 7.0);
    }
}

TEST(PlanetPositions, TheTablesCoverTheYearsAndTheTheoriesAnswerBeyond) {
    for (const Planet& p : Planets) {
        SCOPED_TRACE(p.name);
        // An apparition asked about in 1900 or 2100 searches three years beyond.
        EXPECT_LE(p.table.firstJulianDay, 2413925.5);   // 1897-01-01
        EXPECT_GE(p.table.lastJulianDay(), 2489529.5);  // 2104-01-01
        for (const double jd : {p.table.firstJulianDay - 3.0, p.table.lastJulianDay() + 3.0}) {
            EXPECT_EQ(p.read({jd, 0.0}).position, p.theory(jd).position);
            EXPECT_GT(std::hypot(p.read({jd, 0.0}).velocity[0], p.read({jd, 0.0}).velocity[1]), 0.0);
        }
    }
}

TEST(PlanetPositions, TheTwoPartsOfATimeAreKeptApart) {
    // jd1 + jd2 in one double would lose 40 us; apart, the table sees the
    // fraction whole.
    const PlanetState whole = MarsFromSun({2461041.5, 0.123456789});
    const PlanetState split = MarsFromSun({2461041.0, 0.623456789});
    EXPECT_LT(Km(whole.position, split.position), 1e-6);
}

}  // namespace
}  // namespace kestrane
