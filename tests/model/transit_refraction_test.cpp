// The planner judges and shows Mars as it is seen: at transits low in the
// sky, where refraction is a tenth of a degree or more, its altitude against
// XEphem's libastro with air (tests/data/ephem_low_transits.csv) and against
// the true altitude plus standard refraction, and its decision on a least
// altitude set between the two.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "csv_table.h"
#include "reference_readings.h"
#include "refraction.h"
#include "reference_plan.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

TEST(TransitRefraction, LowTransitsAreSeenAndJudgedWithRefraction) {
    const std::map<std::string, std::vector<CsvRow>> bySite = LowTransitsBySite();
    ASSERT_EQ(bySite.size(), 4u);
    for (const auto& [site, rows] : bySite) {
        SCOPED_TRACE(site);
        const CsvRow& first = rows.front();
        TransitPlanRequest request = ReferencePlanRequest(first);
        const Result<TransitPlan> plan = PlanTransits(request, Zone::FixedOffset(0));
        ASSERT_TRUE(plan) << plan.reason();
        ASSERT_EQ(plan->transits.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].Text("transit_utc"));
            const SkyAltitudes& sky = *plan->transits[i].sky;
            const double seen = rows[i].Number("mars_refracted"), trueAltitude = rows[i].Number("mars_geometric");
            ASSERT_GT(seen - trueAltitude, 0.08);
            EXPECT_NEAR(sky.mars, seen, 0.004);               // 0.0036: ephem's refraction beside Saemundsson's
            EXPECT_NEAR(sky.marsGeometric, trueAltitude, 0.001);  // 0.00071
            EXPECT_NEAR(sky.mars, ApparentAltitude(sky.marsGeometric), 1e-9);
            EXPECT_GT(sky.mars - sky.marsGeometric, 0.08);
        }
        // A least altitude between the true and the seen one: Mars counts,
        // the Sun being well down at every one of these transits.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].Text("transit_utc"));
            ASSERT_LT(rows[i].Number("sun"), SunDownAltitude - 1);
            const double between = (rows[i].Number("mars_refracted") + rows[i].Number("mars_geometric")) / 2;
            TransitPlanRequest judged = request;
            judged.minimumAltitude = between;
            const Result<TransitPlan> lower = PlanTransits(judged, Zone::FixedOffset(0));
            ASSERT_TRUE(lower) << lower.reason();
            EXPECT_TRUE(lower->transits[i].observable) << "seen above " << between;
            judged.minimumAltitude = rows[i].Number("mars_refracted") + 0.05;
            const Result<TransitPlan> higher = PlanTransits(judged, Zone::FixedOffset(0));
            ASSERT_TRUE(higher) << higher.reason();
            EXPECT_FALSE(higher->transits[i].observable) << "seen below " << judged.minimumAltitude;
        }
    }
}

}  // namespace
}  // namespace kestrane
