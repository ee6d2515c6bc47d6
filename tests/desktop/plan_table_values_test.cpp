// What Mars Now's planner table shows of Mars low at its transits, read off
// the table as the observer reads it, against XEphem's libastro with air
// (tests/data/ephem_low_transits.csv): the altitude as seen, with refraction
// of a tenth of a degree or more, and the Sun's.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "csv_table.h"
#include "reference_plan.h"
#include "plan_table_model.h"
#include "reference_readings.h"

namespace kestrane {
namespace {

TEST(PlanTableValues, LowTransitsShowMarsAsSeen) {
    const std::map<std::string, std::vector<CsvRow>> bySite = LowTransitsBySite();
    ASSERT_EQ(bySite.size(), 4u);
    int told = 0;  // rows where the true altitude, shown, would fall outside the tolerance
    for (const auto& [site, rows] : bySite) {
        SCOPED_TRACE(site);
        const CsvRow& first = rows.front();
        TransitPlanRequest request = ReferencePlanRequest(first);
        const Result<TransitPlan> plan = PlanTransits(request, Zone::FixedOffset(0));
        ASSERT_TRUE(plan) << plan.reason();
        PlanTableModel table;
        table.showPlan(*plan, false);
        ASSERT_EQ(table.rowCount(), static_cast<int>(rows.size()));
        ASSERT_EQ(table.headerData(PlanTableModel::MarsAltitude, Qt::Horizontal).toString(), "Mars altitude");
        for (int i = 0; i < table.rowCount(); ++i) {
            const CsvRow& row = rows[static_cast<std::size_t>(i)];
            SCOPED_TRACE(row.Text("transit_utc"));
            const QString mars = table.data(table.index(i, PlanTableModel::MarsAltitude)).toString();
            const QString sun = table.data(table.index(i, PlanTableModel::SunAltitude)).toString();
            const double seen = row.Number("mars_refracted"), trueAltitude = row.Number("mars_geometric");
            // To a tenth, on 0.0085 measured.
            EXPECT_NEAR(mars.section(QChar(0x00B0), 0, 0).toDouble(), seen, 0.05 + 0.012) << mars.toStdString();
            EXPECT_NEAR(sun.section(QChar(0x00B0), 0, 0).toDouble(), row.Number("sun"), 0.05 + 0.01) << sun.toStdString();
            if (seen - trueAltitude > 0.05 + 0.062 + 0.01) ++told;
        }
    }
    EXPECT_GE(told, 4);
}

}  // namespace
}  // namespace kestrane
