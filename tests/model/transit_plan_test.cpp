// The planner's transits and its "observable" decision over sites east and
// west, north and south, against XEphem's libastro (tests/data/
// ephem_sky_altitudes.csv: the transits found there by bisection on its own
// central meridian, with both altitudes at each).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "csv_table.h"
#include "reference_readings.h"
#include "reference_plan.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

// The reference decision is only pinned where neither the refracted nor the
// geometric altitude, nor the Sun, lies within this of its limit: there the
// outside values' own error, and the choice of refraction, cannot flip it.
constexpr double DecisionMargin = 0.05;

struct Expected {
    bool observable;
    bool sunUp;      // the Sun above the limit of dusk
    bool marsLow;    // Mars under the least altitude
    bool pinned;     // away from both limits
};

Expected ExpectedOf(const CsvRow& row) {
    const double least = row.Number("min_altitude"), sun = row.Number("sun");
    const double geometric = row.Number("mars_geometric"), refracted = row.Number("mars_refracted");
    const bool pinned = std::fabs(sun - SunDownAltitude) > DecisionMargin &&
                        std::fabs(geometric - least) > DecisionMargin && std::fabs(refracted - least) > DecisionMargin;
    const bool sunUp = sun >= SunDownAltitude, marsLow = refracted < least;
    return {!sunUp && !marsLow, sunUp, marsLow, pinned};
}

double SecondsApart(const Instant& a, const Instant& b) { return std::fabs(SecondsBetween(a.tt, b.tt)); }

TEST(TransitPlan, TransitsAndDecisionsMatchLibastroAtEverySite) {
    const std::vector<CsvRow> rows = ReadCsv(KESTRANE_TEST_DATA_DIR "/ephem_sky_altitudes.csv");
    ASSERT_GE(rows.size(), 25u);
    // One plan per site, as the table groups its rows.
    std::map<std::string, std::vector<const CsvRow*>> bySite;
    for (const CsvRow& row : rows) bySite[row.Text("site")].push_back(&row);

    int observable = 0, sunOnly = 0, marsOnly = 0;
    for (const auto& [site, expected] : bySite) {
        SCOPED_TRACE(site);
        const CsvRow& first = *expected.front();
        TransitPlanRequest request = ReferencePlanRequest(first);
        request.minimumAltitude = first.Number("min_altitude");
        const Result<TransitPlan> plan = PlanTransits(request, Zone::FixedOffset(0));
        ASSERT_TRUE(plan) << plan.reason();
        ASSERT_EQ(plan->transits.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const CsvRow& want = *expected[i];
            const PlannedTransit& got = plan->transits[i];
            SCOPED_TRACE(want.Text("transit_utc"));
            // libastro's central meridian stands 0.011 degrees from ours at
            // worst, 2.6 s of Mars' turning; both round to the second.
            EXPECT_LT(SecondsApart(got.instant, *InstantFromUtc(ReadingOf(want.Text("transit_utc")))), 4.0);
            ASSERT_TRUE(got.sky);
            const Expected e = ExpectedOf(want);
            if (!e.pinned) continue;
            EXPECT_EQ(got.observable, e.observable) << "Mars " << got.sky->mars << ", Sun " << got.sky->sun;
            observable += e.observable;
            sunOnly += e.sunUp && !e.marsLow;
            marsOnly += e.marsLow && !e.sunUp;
        }
    }
    // The decision is seen both ways, and each limit alone says no.
    EXPECT_GE(observable, 5);
    EXPECT_GE(sunOnly, 2);
    EXPECT_GE(marsOnly, 2);
}

// The plan's last day does not cut its last transit's window: the window
// around a transit near the plan's end is the one a longer plan gives it,
// end and best alike, and it runs past the plan's end where the sky says.
TEST(TransitPlan, TheLastTransitsWindowIsWholeWhereThePlanEnds) {
    for (const int days : {1, 2, 3}) {
        SCOPED_TRACE(days);
        TransitPlanRequest request;
        request.from = MakeCivilTime(2026, 12, 20, 6, 0, 0);
        request.westLongitude = 290;
        request.withinDegrees = 40;
        request.days = days;
        request.site = ObservingSite{35.68, 139.69};
        request.minimumAltitude = 10;
        const Result<TransitPlan> shorter = PlanTransits(request, Zone::FixedOffset(-9));
        request.days = days + 3;
        const Result<TransitPlan> longer = PlanTransits(request, Zone::FixedOffset(-9));
        ASSERT_TRUE(shorter && longer);
        ASSERT_FALSE(shorter->transits.empty());
        ASSERT_GT(longer->transits.size(), shorter->transits.size());
        const PlannedTransit& last = shorter->transits.back();
        const PlannedTransit& same = longer->transits[shorter->transits.size() - 1];
        EXPECT_LT(SecondsApart(last.instant, same.instant), 1e-3);
        ASSERT_EQ(last.windows.size(), same.windows.size());
        for (std::size_t i = 0; i < last.windows.size(); ++i) {
            EXPECT_LT(SecondsApart(last.windows[i].from, same.windows[i].from), 1e-3);
            EXPECT_LT(SecondsApart(last.windows[i].to, same.windows[i].to), 1e-3) << "not cut at the plan's end";
            EXPECT_LT(SecondsApart(last.windows[i].best, same.windows[i].best), 1e-3);
        }
    }
}

}  // namespace
}  // namespace kestrane
