// Mars' and the Sun's altitudes over sites east and west, north and south,
// against XEphem's libastro (tests/data/ephem_sky_altitudes.csv; the README
// there says how it was made). Both are topocentric and apparent, with the
// parallax of Mars (up to 24") and aberration (20"); the tolerances are
// those measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "csv_table.h"
#include "reference_readings.h"
#include "sky_altitude.h"

namespace kestrane {
namespace {

TEST(SkyAltitude, MatchesLibastroAtSitesAroundTheWorld) {
    const std::vector<CsvRow> rows = ReadCsv(KESTRANE_TEST_DATA_DIR "/ephem_sky_altitudes.csv");
    ASSERT_GE(rows.size(), 25u);
    std::set<std::string> hemispheres;
    double worstMars = 0, worstSun = 0;
    for (const CsvRow& row : rows) {
        SCOPED_TRACE(row.Text("site") + " " + row.Text("transit_utc"));
        const ObservingSite site = {row.Number("latitude"), row.Number("east_longitude")};
        hemispheres.insert(std::string(site.latitude < 0 ? "S" : "N") + (site.eastLongitude < 0 ? "W" : "E"));
        const Result<Instant> instant = InstantFromUtc(ReadingOf(row.Text("transit_utc")));
        ASSERT_TRUE(instant);
        const SkyAltitudes sky = AltitudesAt(*instant, site);
        // The geometric altitude is what libastro gives without air; the
        // refracted one (`mars`) is checked where the decision is made.
        worstMars = std::max(worstMars, std::fabs(sky.marsGeometric - row.Number("mars_geometric")));
        worstSun = std::max(worstSun, std::fabs(sky.sun - row.Number("sun")));
        EXPECT_NEAR(sky.marsGeometric, row.Number("mars_geometric"), 0.0003);  // 0.00029
        EXPECT_NEAR(sky.sun, row.Number("sun"), 0.0002);                       // 0.00018
    }
    // Every quarter of the globe, where a sign slip in either coordinate shows.
    EXPECT_EQ(hemispheres, (std::set<std::string>{"NE", "NW", "SE", "SW"}));
    RecordProperty("worst_mars_degrees", std::to_string(worstMars));
    RecordProperty("worst_sun_degrees", std::to_string(worstSun));
}

}  // namespace
}  // namespace kestrane
