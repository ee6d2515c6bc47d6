#pragma once
#include <optional>
#include <string>

#include "civil_time.h"
#include "mars_observation.h"
#include "meridian_model.h"
#include "observer_numbers.h"
#include "sky_altitude.h"

namespace kestrane {

// What the Mars Now window shows at a reading of the program: the precise
// ephemeris at that instant whichever ephemeris the caption uses.
struct MarsNow {
    CivilTime local;
    UtcReading utc;  // to the second
    TimeScaleStatus timeScale = TimeScaleStatus::Exact;
    std::optional<MarsObservation> observation;  // none outside 1900 to 2100
    std::optional<ObserverNumbers> numbers;      // with the observation
    struct FromSite {
        ObservingSite site;
        SkyAltitudes sky;  // Mars as seen (refracted) and true, the Sun true
        double parallacticAngle = 0;
    };
    std::optional<FromSite> fromSite;  // with the observation and a site
};

// Mars at the reading's instant; from the site too when there is one.
MarsNow ReadMarsNow(const MeridianReading& reading, const std::optional<ObservingSite>& site = std::nullopt);

// Mars seen high enough from the site, the Sun low enough: the planner's
// test for a transit, here for the moment itself.
bool ObservableFromSite(const MarsNow::FromSite& from, double minimumAltitude, double sunLimit = SunDownAltitude);

// The season of Mars' northern hemisphere at a solar longitude Ls, e.g.
// "northern spring", as Ls shows with `shownDecimals`: 89.997 shown as
// 90.00 is the first day of summer.
std::string_view MarsSeason(double solarLongitude, int shownDecimals);

// All the numbers on one line, as an observer heads a drawing or a report
// (UTF-8): "2025-01-10 19:12 UT  CM 290.0°  De +3.2°  ...", with the site's
// numbers at the end when there is a site.
std::string ObservationLine(const MarsNow& now);

}  // namespace kestrane
