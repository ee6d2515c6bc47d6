#pragma once
// The plan a row of the reference tables of transits (ephem_sky_altitudes.csv,
// ephem_low_transits.csv) was made for: its start, target, days and site.
#include <map>
#include <string>
#include <vector>

#include "csv_table.h"
#include "reference_readings.h"
#include "transit_plan.h"

namespace kestrane {

inline TransitPlanRequest ReferencePlanRequest(const CsvRow& row) {
    TransitPlanRequest request;
    const UtcReading from = ReadingOf(row.Text("from_utc"));
    request.from = MakeCivilTime(from.year, from.month, from.day, from.hour, from.minute, 0);
    request.westLongitude = row.Number("west_longitude");
    request.days = static_cast<int>(row.Number("days"));
    request.site = ObservingSite{row.Number("latitude"), row.Number("east_longitude")};
    return request;
}

// The C.M. transits of ephem_low_transits.csv, by site, in the table's order.
inline std::map<std::string, std::vector<CsvRow>> LowTransitsBySite() {
    std::map<std::string, std::vector<CsvRow>> bySite;
    for (const CsvRow& row : ReadCsv(KESTRANE_TEST_DATA_DIR "/ephem_low_transits.csv"))
        if (row.Text("kind") == "cm") bySite[row.Text("site")].push_back(row);
    return bySite;
}

}  // namespace kestrane
