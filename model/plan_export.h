#pragma once
#include <string>

#include "instant.h"
#include "result.h"
#include "transit_plan.h"

namespace kestrane {

// What a saved plan was made for, written into the files so that they read on their own.
struct PlanExportContext {
    TransitPlanRequest request;
    std::string targetName;  // the feature's name, or empty for a bare longitude
    bool onlyObservable = false;  // rows without a window are left out
    std::string siteName;  // the observing site's name, where it has one
};

// Whether a file would hold anything: a calendar a window, a CSV a listed
// transit. An empty one is not written; EmptyPlanText says why.
bool HasCalendarEvents(const TransitPlan& plan);
bool HasCsvRecords(const TransitPlan& plan, const PlanExportContext& context);

// The planner's list as CSV (RFC 4180: CRLF line ends, a header record,
// fields quoted where they must be). One record per feature window, and one
// for a transit without any (unless onlyObservable): UT and local times,
// the transit's altitudes, the window's ends and best moment, the zone of
// the local times, then the window's ends on the local clock and the site
// (name, latitude, east longitude), after the columns of earlier versions.
std::string PlanCsv(const TransitPlan& plan, const PlanExportContext& context);

// The planner's feature windows as an iCalendar file (RFC 5545), one VEVENT
// per window, built and serialized by libical: UTC times, a UID that stays
// the same for the same window whenever the plan is made again, DTSTAMP
// `stamp`, and a summary on the plan's local clock and in UT, such as
// "Syrtis Major on the C.M. 21:41 Europe/Paris (20:41 UT), Mars 59° high",
// or "12° from the C.M." for a window whose best moment is one of its ends.
// Refused when libical reports an error.
Result<std::string> PlanICalendar(const TransitPlan& plan, const PlanExportContext& context, const Instant& stamp);

}  // namespace kestrane
