#pragma once
// The plan a row of the reference tables of transits (ephem_sky_altitudes.csv,
// ephem_low_transits.csv) was made for: its start, target, days and site.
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

}  // namespace kestrane
