#pragma once
#include <optional>
#include <string>
#include <vector>

#include "civil_time.h"
#include "settings.h"
#include "sky_altitude.h"

namespace kestrane {

// The observer's site the settings hold, when they hold a usable one.
std::optional<ObservingSite> SiteOf(const Settings& settings);

// Hours added to a local reading to get UT (positive west) in the settings'
// zone at that reading: the computer's zone or the zone row with its summer-time rule.
double UtOffsetHoursAt(const Settings& settings, const CivilTime& local);

// How a plan turns UT into local readings: a fixed offset (kestrane-cm's
// --ut-offset), or the settings' zone, asked at each transit so a change to
// or from summer time within the plan is followed.
struct LocalZone {
    Settings settings;
    std::optional<double> fixedUtOffsetHours;
};

// The local reading of a UTC reading (whole seconds; a leap second reads as :59).
CivilTime LocalReadingOf(const UtcReading& utc, const LocalZone& zone);

struct TransitPlanRequest {
    CivilTime from;             // local reading where the plan starts
    double westLongitude = 0;   // 0 to 360
    int days = 7;               // 1 to 366
    std::optional<ObservingSite> site;
    double minimumAltitude = 15;  // degrees, with a site
};

struct PlannedTransit {
    UtcReading utc;   // rounded to the second
    CivilTime local;  // the same instant on the local clock
    double julianDateTt = 0;
    std::optional<SkyAltitudes> sky;  // with a site
    // With a site: Mars at least at the minimum altitude and the Sun down
    // (below SunDownAltitude). Without one every transit counts.
    bool observable = true;
};

struct TransitPlan {
    bool inRange = false;  // the start lies within the precise ephemeris' years
    std::vector<PlannedTransit> transits;
};

// The crossings of the longitude over the central meridian from the start for
// the given days, on the precise ephemeris. Nothing is listed past the end
// of its last year.
TransitPlan PlanTransits(const TransitPlanRequest& request, const LocalZone& zone);

// A reading as "YYYY-MM-DD HH:MM:SS".
std::string FormatReading(const CivilTime& t);
std::string FormatReading(const UtcReading& t);

}  // namespace kestrane
