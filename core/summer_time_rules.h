#pragma once
#include <optional>

#include "zones.h"

namespace kestrane {

// The first and last day of summer time in a region's year, as whole days
// (the day the clocks go back counts as summer time, as the built-in
// calendar counts it), from the region's real rules: the US as the tz
// database gives America/New_York, the UK as Europe/London, Europe as the
// EU rule. None where the region kept no summer time that year (Europe
// before the EU rule of 1977). Years before a region's first rule take that
// rule: the US from 1967, the UK from 1968 (its year-round British Standard
// Time of 1968-1971 counts as summer time: the offset is what matters).
std::optional<DaylightPeriod> SummerTimeDays(DaylightRule region, int year);

}  // namespace kestrane
