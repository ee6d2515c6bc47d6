#pragma once
#include <optional>
#include <string>
#include <vector>

#include "civil_time.h"
#include "observing_night.h"
#include "result.h"
#include "settings.h"
#include "zone.h"

namespace kestrane {

// A whole hour of the local clock on the night chart, with the central
// meridian then.
struct HourMark {
    Instant at;
    CivilTime local;
    double centralMeridian = 0;
};

// A band of west longitudes that turns across the central meridian, from
// `from` growing to `to` (through 360 when `to` is smaller).
struct LongitudeBand {
    double from = 0;
    double to = 0;
};

// What the night chart and its strip map show: the night, sampled from an
// hour before sunset to an hour after sunrise (noon to noon when the Sun
// does not set or rise), the local hours, the target's transits, and the
// longitudes that face the Earth while Mars is observable.
struct NightView {
    Night night;
    Instant from;
    Instant to;
    std::vector<NightSample> samples;
    std::vector<HourMark> hours;
    std::vector<Instant> targetTransits;
    std::vector<LongitudeBand> observedBands;
};

// The chart's sampling step: fine enough for a smooth curve and the hover,
// coarse enough that a night costs a few milliseconds.
inline constexpr double NightChartStepSeconds = 300;

// What Mars Now and kestrane-cm --night ask of a night at a site: the
// run's own choices, and for each one left open the settings'.
struct NightChoice {
    ObservingSite site;
    std::optional<LocalDate> date;  // none: the night in progress or coming
    std::optional<double> minimumAltitude;
    std::optional<double> sunLimit;
    std::optional<FeatureTarget> target;
};

// The request for the choice at `now`, the night's date read at the site's
// noon (CurrentNightDate); refused only for a moment the zone or the
// ephemeris cannot read.
Result<NightRequest> NightRequestOf(const NightChoice& choice, const Settings& settings, const Instant& now,
                                    const SiteZones& zones);

// The night cut at `zones.noon`, its hours on `zones.shown`.
Result<NightView> ViewNight(const NightRequest& request, const SiteZones& zones);

}  // namespace kestrane
