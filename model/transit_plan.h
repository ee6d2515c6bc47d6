#pragma once
#include <optional>
#include <string>
#include <vector>

#include "civil_time.h"
#include "feature_window.h"
#include "settings.h"
#include "result.h"
#include "sky_altitude.h"
#include "zone.h"

namespace kestrane {

// The observer's site the settings hold, when they hold a usable one.
std::optional<ObservingSite> SiteOf(const Settings& settings);

// The site's own zone, when the settings name one that can be read; none
// for a site without one (see ZonesOfSite).
std::optional<Zone> SiteZoneOf(const Settings& settings);

// The altitude Mars must clear to count as observable: below the horizon
// means nothing more than the horizon.
double MinimumAltitudeOf(const Settings& settings);

// The planner's target longitude (west, 0 to 360) and its number of days, as
// the settings keep them; a hand-edited value out of range gives the default.
double TargetLongitudeOf(const Settings& settings);
int PlanDaysOf(const Settings& settings);
// Degrees from the C.M. the target still counts as well placed; a
// hand-edited value out of 1 to 90 reads as the default.
int PlanWithinOf(const Settings& settings);

struct TransitPlanRequest {
    CivilTime from;             // local reading where the plan starts
    double westLongitude = 0;   // 0 to 360
    int days = 7;               // 1 to 366
    std::optional<ObservingSite> site;
    double minimumAltitude = 15;  // degrees, with a site
    double sunLimit = SunDownAltitude;  // degrees the Sun must be below, with a site
    double withinDegrees = 30;    // the feature windows' reach either side of the C.M.
};

// A transit of the plan: its moment, read on the plan's clocks with UtcToSecond and LocalReadingOf.
struct PlannedTransit {
    Instant instant;
    std::optional<SkyAltitudes> sky;  // with a site
    // With a site: Mars at least at the minimum altitude and the Sun down
    // (below the request's Sun limit). Without one every transit counts.
    bool observable = true;
    // The windows around this crossing: the target within withinDegrees of
    // the C.M. while Mars is observable (with a site), or the whole span
    // within withinDegrees (without one). Usually one; none when the target
    // is never well placed while Mars is up in the dark.
    std::vector<FeatureWindow> windows;
};

// What "Only observable" keeps: a transit with a window. Without a site,
// every transit.
inline bool HasObservableWindow(const PlannedTransit& transit) { return !transit.windows.empty(); }

struct TransitPlan {
    Instant start;
    Zone zone = Zone::FixedOffset(0);  // the zone of the local readings
    std::vector<PlannedTransit> transits;
};

// The crossings of the longitude over the central meridian from the start for
// the given days, on the precise ephemeris, with their local readings in
// `zone`. Nothing is listed past the end of its last year. Refused, with the
// reason, for a start the zone or the ephemeris cannot read.
Result<TransitPlan> PlanTransits(const TransitPlanRequest& request, const Zone& zone);

// The local reading of one of the plan's moments, on the plan's zone.
inline CivilTime LocalReadingOf(const TransitPlan& plan, const Instant& at) { return plan.zone.LocalOf(at).clock; }

// A reading as "YYYY-MM-DD HH:MM:SS".
std::string FormatReading(const CivilTime& t);
std::string FormatReading(const UtcReading& t);

}  // namespace kestrane
