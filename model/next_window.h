#pragma once
#include <optional>
#include <string>

#include "feature_window.h"
#include "result.h"
#include "transit_plan.h"
#include "zone.h"

namespace kestrane {

// How far an empty plan looks for the next window: a year from its start,
// as long as Mars takes to come back to much the same sky.
inline constexpr int NextWindowSearchDays = 366;

// The first window of the request's target after the plan's days, within
// NextWindowSearchDays of its start, planned as the plan itself is (site,
// altitude, the Sun's limit, reach). Searched a month of nights at a time,
// so that a window soon after costs a month's plan. None when there is no
// window in that time, or the ephemeris ends first; refused, with the
// reason, only for a start the zone or the ephemeris cannot read.
Result<std::optional<FeatureWindow>> NextWindowAfterPlan(const TransitPlanRequest& request, const Zone& zone);

// What an empty plan says, why and when the next window comes, on the
// plan's local clock: "No window within ±20° in the next 30 days; the next
// is on 12 March, 21:40–22:55", or "..., nor within a year" without one.
// The year is named when it is not the plan's.
std::string EmptyPlanText(const TransitPlanRequest& request, const std::optional<FeatureWindow>& next, const Zone& zone);

}  // namespace kestrane
