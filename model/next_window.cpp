#include "next_window.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "calendar_texts.h"
#include "mars_observation.h"

namespace kestrane {
namespace {

// A month of nights: enough that a window soon after is found in one plan,
// few enough that a year without one costs no more than a year's plan.
constexpr int SearchStepDays = 30;

std::string Reach(double degrees) {
    char text[32];
    const auto done = std::to_chars(text, text + sizeof text, degrees);
    return "\u00B1" + std::string(text, done.ptr) + "\u00B0";
}

std::string HourMinute(const CivilTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

}  // namespace

Result<std::optional<FeatureWindow>> NextWindowAfterPlan(const TransitPlanRequest& request, const Zone& zone) {
    const Result<Instant> start = zone.InstantOf(request.from);
    if (!start) return start.failure();
    if (!HasTimeScales(*start)) return Failure{OutsidePreciseYears};
    TransitPlanRequest step = request;
    for (int day = std::clamp(request.days, 1, NextWindowSearchDays); day < NextWindowSearchDays; day += SearchStepDays) {
        // Each step starts a day early, so that a local reading the clocks
        // repeat or skip never leaves a night out between two steps.
        const int from = day - 1;
        step.from = zone.LocalOf(InstantAfter(*start, from * 86400.0)).clock;
        step.days = std::min(SearchStepDays + 1, NextWindowSearchDays - from);
        const Result<TransitPlan> plan = PlanTransits(step, zone);
        if (!plan || plan->transits.empty()) break;  // the ephemeris has ended
        for (const PlannedTransit& row : plan->transits) {
            if (DaysBetween(start->tt, row.instant.tt) < request.days) continue;  // still the plan's own
            if (!row.windows.empty()) return std::optional(row.windows.front());
        }
    }
    return std::optional<FeatureWindow>();
}

std::string EmptyPlanText(const TransitPlanRequest& request, const std::optional<FeatureWindow>& next, const Zone& zone) {
    const std::string days = request.days == 1 ? "day" : std::to_string(request.days) + " days";
    std::string text = "No window within " + Reach(request.withinDegrees) + " in the next " + days;
    if (!next) return text + ", nor within a year";
    const CivilTime from = zone.LocalOf(next->from).clock, to = zone.LocalOf(next->to).clock;
    text += "; the next is on " + std::to_string(from.day) + " " + std::string(MonthNames[from.month - 1]);
    if (from.year != request.from.year) text += " " + std::to_string(from.year);
    return text + ", " + HourMinute(from) + "\u2013" + HourMinute(to);
}

}  // namespace kestrane
