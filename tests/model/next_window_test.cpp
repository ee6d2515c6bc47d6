// An empty plan says when the next window comes: the same window a plan of
// the whole year lists first after the plan's days, found a month at a time.
#include <gtest/gtest.h>

#include "next_window.h"

namespace kestrane {
namespace {

// Checks the search for the next window against a slower reference: one plan over the whole search
// span, read for its first window after the requested days. Plan builds the requests,
// FirstInTheYear makes the reference, and the last test covers the sentence shown to the user.
// Everything uses one fixed zone, so summer time never enters; its offset is what is added to
// local time to reach UT, so -1 means an hour ahead of it.
const Zone Cet = Zone::FixedOffset(-1);

TransitPlanRequest Plan(ObservingSite site, CivilTime from, int days, double within, double minimumAltitude = 15) {
    TransitPlanRequest request;
    request.from = from;
    request.westLongitude = 290;
    request.days = days;
    request.site = site;
    request.withinDegrees = within;
    request.minimumAltitude = minimumAltitude;
    return request;
}

// The first window after the plan's days in one plan of the whole year.
std::optional<FeatureWindow> FirstInTheYear(const TransitPlanRequest& request) {
    // Only the length changes: start, site, reach and minimum altitude must match the request, or
    // the two searches would answer different questions.
    TransitPlanRequest year = request;
    year.days = NextWindowSearchDays;
    const Result<TransitPlan> plan = PlanTransits(year, Cet);
    EXPECT_TRUE(plan) << plan.reason();
    const Instant start = *Cet.InstantOf(request.from);
    // A row counts as after the plan by its transit's instant, not by its window's start. Rows
    // without a window are passed over.
    for (const PlannedTransit& row : plan->transits)
        if (DaysBetween(start.tt, row.instant.tt) >= request.days && !row.windows.empty()) return row.windows.front();
    return std::nullopt;
}

TEST(NextWindowAfterPlan, IsTheFirstWindowAYearsPlanListsAfterThePlan) {
    const struct {
        const char* what;
        TransitPlanRequest request;
    } cases[] = {
        {"Tromso's bright summer", Plan({69.65, 18.96}, MakeCivilTime(2026, 6, 20, 12, 0, 0), 30, 20)},
        {"a week in Tokyo with windows of its own", Plan({35.68, 139.69}, MakeCivilTime(2026, 12, 20, 12, 0, 0), 7, 20)},
        {"a window past the first month of the search", Plan({69.65, 18.96}, MakeCivilTime(2026, 5, 1, 12, 0, 0), 7, 5)},
        {"Mars never as high as asked", Plan({69.65, 18.96}, MakeCivilTime(2026, 12, 20, 12, 0, 0), 7, 20, 80)},
        {"a plan of the whole year", Plan({35.68, 139.69}, MakeCivilTime(2026, 12, 20, 12, 0, 0), 366, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto next = NextWindowAfterPlan(c.request, Cet);
        ASSERT_TRUE(next) << next.reason();
        const auto expected = FirstInTheYear(c.request);
        // Two layers: a failed Result is an error, while an empty optional inside a good one means
        // no window was found. Both searches must agree on that before their times are compared.
        ASSERT_EQ(next->has_value(), expected.has_value());
        if (!expected) continue;
        // The same window, to what its searches resolve from another start (measured: under 0.001 s).
        EXPECT_NEAR(SecondsBetween((*next)->from.tt, expected->from.tt), 0, 0.01);
        EXPECT_NEAR(SecondsBetween((*next)->to.tt, expected->to.tt), 0, 0.01);
    }
}

TEST(NextWindowAfterPlan, EndsWithTheEphemerisAndRefusesAStartItCannotRead) {
    // At 35.68 north Mars cannot climb to 89 degrees, so the search finds nothing and still
    // succeeds.
    const auto late = NextWindowAfterPlan(Plan({35.68, 139.69}, MakeCivilTime(2100, 12, 1, 12, 0, 0), 7, 1, 89), Cet);
    ASSERT_TRUE(late) << late.reason();
    EXPECT_FALSE(*late);
    EXPECT_FALSE(NextWindowAfterPlan(Plan({35.68, 139.69}, MakeCivilTime(2150, 1, 1, 12, 0, 0), 7, 20), Cet));
}

TEST(EmptyPlanText, SaysTheReachTheDaysAndTheNextWindowOnThePlansClock) {
    const TransitPlanRequest request = Plan({69.65, 18.96}, MakeCivilTime(2026, 6, 20, 12, 0, 0), 30, 20);
    FeatureWindow next;
    next.from = *InstantFromUtc({2026, 9, 2, 22, 37, 10.0});
    next.to = *InstantFromUtc({2026, 9, 2, 23, 12, 50.0});
    // On the plan's clock 22:37:10 UT is 23:37 and 23:12:50 UT is 00:12: seconds are cut, not
    // rounded, and only the starting day is named though the window ends on the next.
    EXPECT_EQ(EmptyPlanText(request, next, Cet),
              "No window within \u00B120\u00B0 in the next 30 days; the next is on 2 September, 23:37\u201300:12");
    next.from = *InstantFromUtc({2027, 3, 12, 20, 40, 0.0});
    next.to = *InstantFromUtc({2027, 3, 12, 21, 55, 0.0});
    // The year appears because this window falls in 2027 and the plan starts in 2026.
    EXPECT_EQ(EmptyPlanText(request, next, Cet),
              "No window within \u00B120\u00B0 in the next 30 days; the next is on 12 March 2027, 21:40\u201322:55");
    TransitPlanRequest day = request;
    day.days = 1;
    day.withinDegrees = 22.5;
    // One day reads "the next day" without a number, and a half degree is kept where a whole one
    // shows no decimals.
    EXPECT_EQ(EmptyPlanText(day, std::nullopt, Cet), "No window within \u00B122.5\u00B0 in the next day, nor within a year");
}

}  // namespace
}  // namespace kestrane
