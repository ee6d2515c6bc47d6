#include "transit_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "meridian_crossing.h"
#include "mars_observation.h"
#include "named_zone.h"

namespace kestrane {

std::optional<ObservingSite> SiteOf(const Settings& s) {
    if (!s.siteKnown || std::abs(s.siteLatitude) > 9000 || std::abs(s.siteLongitude) > 18000) return std::nullopt;
    return ObservingSite{s.siteLatitude / 100.0, s.siteLongitude / 100.0};
}

std::optional<Zone> SiteZoneOf(const Settings& s) {
    if (s.siteZone.empty()) return std::nullopt;
    Result<Zone> zone = NamedZone(s.siteZone.view());
    if (!zone) return std::nullopt;
    return *zone;
}

double MinimumAltitudeOf(const Settings& s) { return std::clamp<double>(s.siteMinimumAltitude, 0, 90); }

double TargetLongitudeOf(const Settings& s) {
    const bool usable = s.marsNowTarget >= 0 && s.marsNowTarget <= 3600;
    return (usable ? s.marsNowTarget : Settings{}.marsNowTarget) % 3600 / 10.0;
}

int PlanWithinOf(const Settings& s) {
    const bool usable = s.marsNowWithin >= 1 && s.marsNowWithin <= 90;
    return usable ? s.marsNowWithin : Settings{}.marsNowWithin;
}

int PlanDaysOf(const Settings& s) {
    const bool usable = s.marsNowDays >= 1 && s.marsNowDays <= 366;
    return usable ? s.marsNowDays : Settings{}.marsNowDays;
}

namespace {

// The feature windows of each listed crossing, found in one search over the
// whole plan, which reaches a window's width past either end so that the
// first and last crossings have theirs whole.
std::optional<Failure> AddWindows(const TransitPlanRequest& request, const TerrestrialTime& until,
                                  TransitPlan& plan) {
    const FeatureTarget target{request.westLongitude, request.withinDegrees};
    Result<std::vector<FeatureWindow>> windows = std::vector<FeatureWindow>{};
    if (request.site) {
        const double reach = request.withinDegrees / NominalMeridianRate + 0.05;
        const Instant first = *InstantFromUtc({FirstPreciseYear, 1, 1, 0, 0, 0.0});
        const Instant last = *InstantFromUtc({LastPreciseYear, 12, 31, 23, 59, 59.0});
        const TerrestrialTime& start = plan.start.tt;
        const Instant from = InstantAt(DaysAfter(start, -std::min(reach, DaysBetween(first.tt, start))));
        const Instant to = InstantAt(DaysAfter(until, std::min(reach, DaysBetween(until, last.tt))));
        const auto spans = ObservableSpansBetween(from, to, *request.site, request.minimumAltitude, request.sunLimit);
        if (!spans) return spans.failure();
        windows = FeatureWindowsIn(*spans, target, *request.site);
    } else {
        windows = UnboundedFeatureWindows(plan.start, InstantAt(until), target);
    }
    if (!windows) return windows.failure();
    for (const FeatureWindow& window : *windows) {
        for (PlannedTransit& row : plan.transits) {
            // The same crossing, found by the same search from another start.
            if (std::fabs(SecondsBetween(row.instant.tt, window.transit.tt)) > 1.0) continue;
            row.windows.push_back(window);
        }
    }
    return std::nullopt;
}

}  // namespace

Result<TransitPlan> PlanTransits(const TransitPlanRequest& request, const Zone& zone) {
    const Result<Instant> start = zone.InstantOf(request.from);
    if (!start) return start.failure();
    if (!HasTimeScales(*start)) return Failure{OutsidePreciseYears};
    TransitPlan plan;
    plan.zone = zone;
    plan.start = *start;

    // The precise ephemeris ends with its last year.
    const Result<Instant> end = InstantFromUtc({LastPreciseYear, 12, 31, 23, 59, 59.0});
    const double days = std::min<double>(std::clamp(request.days, 1, 366), DaysBetween(start->tt, end->tt));
    const TerrestrialTime until = DaysAfter(start->tt, days);

    const auto crossings = CrossingsBetween(start->tt, until, request.westLongitude);
    if (!crossings) return crossings.failure();
    for (const TerrestrialTime& t : *crossings) {
        PlannedTransit row;
        row.instant = InstantAt(t);
        if (request.site) {
            row.sky = AltitudesAt(row.instant, *request.site);
            row.observable = row.sky->mars >= request.minimumAltitude && row.sky->sun < request.sunLimit;
        }
        plan.transits.push_back(row);
    }
    if (const auto problem = AddWindows(request, until, plan)) return *problem;
    return plan;
}

std::string FormatReading(const CivilTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string FormatReading(const UtcReading& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  static_cast<int>(t.second));
    return text;
}

}  // namespace kestrane
