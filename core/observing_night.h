#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "feature_window.h"
#include "instant.h"
#include "result.h"
#include "sky_altitude.h"
#include "zone.h"

namespace kestrane {

// A date on the local calendar; a night is named after the date of its evening.
struct LocalDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

// Why an event of the night has no time.
enum class EventAbsence {
    None,          // it happens: the event has its instant
    StaysAbove,    // the body stays above the event's altitude from noon to noon (polar day; Mars never sets)
    StaysBelow,    // it stays below that altitude all the while (polar night; Mars never rises)
    NotThisNight,  // it crosses the altitude, only not this way between the two noons
};

// One event of the night: its instant, or why there is none.
struct NightEvent {
    std::optional<Instant> at;
    EventAbsence absence = EventAbsence::None;
};

// The events an observer plans by, named for the words kestrane-cm and the chart use.
enum class NightEventKind {
    SunSet, CivilDusk, NauticalDusk, AstronomicalDusk,
    AstronomicalDawn, NauticalDawn, CivilDawn, SunRise,
    MarsRise, MarsTransit, MarsSet,
};

// The almanacs' conventions: rise and set of the Sun's upper limb and of
// Mars' centre with 34' of refraction; twilight by the Sun's geometric
// centre at -6, -12 and -18 degrees; Mars' transit at hour angle 0.
inline constexpr double HorizonRefraction = 34.0 / 60.0;  // degrees, the almanacs' standard
inline constexpr double CivilTwilight = -6.0;
inline constexpr double NauticalTwilight = -12.0;
inline constexpr double AstronomicalTwilight = -18.0;

struct SunEvents {
    NightEvent set, civilDusk, nauticalDusk, astronomicalDusk;
    NightEvent astronomicalDawn, nauticalDawn, civilDawn, rise;
};

struct MarsEvents {
    NightEvent rise, transit, set;
    // Mars' altitude as seen (with refraction) at the transit, degrees;
    // below zero when it transits under the horizon.
    std::optional<double> transitAltitude;
};

struct NightRequest {
    LocalDate date;  // the night that begins at this date's local noon
    ObservingSite site;
    double minimumAltitude = 15;          // degrees, Mars as seen
    double sunLimit = SunDownAltitude;    // degrees the Sun must be below
    std::optional<FeatureTarget> target;  // for the feature windows
};

// One night at a site, from local noon to the next local noon. Each event is
// the first of its kind in that span.
struct Night {
    LocalDate date;
    ObservingSite site;
    double minimumAltitude = 15;
    double sunLimit = SunDownAltitude;
    Instant begin;  // local noon of `date`
    Instant end;    // local noon of the next day
    SunEvents sun;
    MarsEvents mars;
    // Mars at least at the minimum altitude (as seen) while the Sun is below
    // SunDownAltitude, in order; empty when it never is.
    std::vector<ObservableSpan> observable;
    // With a target: its windows within the observable spans, in order.
    std::vector<FeatureWindow> windows;
};

// The zones of a site's night: the one whose noon cuts it, and the one its
// times are shown in. A site with a zone of its own uses it for both, so
// that its night never splits, whatever the computer's zone; a site without
// one is cut at local mean noon at its longitude and shown on `clock`.
struct SiteZones {
    Zone noon;
    Zone shown;
};
SiteZones ZonesOfSite(const ObservingSite& site, const std::optional<Zone>& own, const Zone& clock);

// The night of request.date at the site, from noon to noon in `zone` (the
// site's SiteZones::noon), on the precise ephemeris. Refused
// only for a date the zone or the ephemeris cannot read (outside 1900-2100).
Result<Night> ComputeNight(const NightRequest& request, const Zone& zone);

// The night in progress or coming at `now`: the previous evening's until the
// Sun rises (all morning in polar night), else this evening's.
Result<LocalDate> CurrentNightDate(const Instant& now, const ObservingSite& site, const Zone& zone);

// What the night chart draws at one moment.
struct NightSample {
    Instant time;
    double marsAltitude = 0;           // as seen (SkyAltitudes::mars)
    double marsGeometricAltitude = 0;  // without refraction
    double sunAltitude = 0;            // geometric
    double centralMeridian = 0;        // west longitude, degrees, [0, 360)
};

// Samples from `from` to `to`, every stepSeconds, the last exactly at `to`.
// Refused for a step under one second, for more than 100000 samples, or for
// instants outside the precise ephemeris.
Result<std::vector<NightSample>> SampleNight(const Instant& from, const Instant& to, const ObservingSite& site,
                                             double stepSeconds);

}  // namespace kestrane
