#pragma once
#include <optional>
#include <vector>

#include "instant.h"
#include "result.h"
#include "sky_altitude.h"
#include "zone.h"

namespace kestrane {

// One of Mars' seasons beginning: Ls 0, 90, 180 or 270 as the disc we see
// shows it (MarsObservation::solarLongitude).
struct SeasonStart {
    double solarLongitude = 0;
    Instant at;
};

// A band of west longitudes turning across the central meridian, from
// `from` growing to `to` (through 360 when `to` is smaller).
struct TurnedBand {
    double from = 0;
    double to = 0;
};

// What a site sees of Mars in the night of one day's date (local noon to noon).
struct ApparitionNight {
    std::optional<double> transitAltitude;  // as seen, at the night's first transit; none without one
    double observableHours = 0;
    std::vector<TurnedBand> longitudesSeen;
};

// Mars at 0h UT of one day.
struct ApparitionDay {
    Instant at;
    double apparentDiameter = 0;  // arcseconds
    double subEarthLatitude = 0;  // De
    double subSolarLatitude = 0;  // Ds
    double solarLongitude = 0;    // Ls
    double magnitude = 0;
    double elongation = 0;        // degrees, geometric directions
    double distance = 0;          // au
    std::optional<ApparitionNight> night;  // with a site
};

// One apparition, conjunction to conjunction. Opposition and conjunction
// are the Astronomical Almanac's: Mars' and the Sun's apparent geocentric
// ecliptic longitudes of date 180 and 0 degrees apart.
struct Apparition {
    Instant conjunctionBefore;
    Instant opposition;
    Instant conjunctionAfter;
    // The least distance with the light time (MarsObservation::distance);
    // the almanacs' geometric one comes some five minutes later.
    Instant closestApproach;
    double closestDistance = 0;  // au
    Instant largestDiameterAt;
    double largestDiameter = 0;  // arcseconds
    Instant brightestAt;
    double brightestMagnitude = 0;
    Instant stationary[2];       // in time order: Mars' ecliptic longitude stops moving
    Instant perihelion;          // nearest the opposition
    std::vector<SeasonStart> seasons;  // between the conjunctions, in order
    std::vector<ApparitionDay> days;   // every 0h UT between the conjunctions
};

// When Mars counts as observable from the site.
struct ApparitionLimits {
    double minimumAltitude = 15;        // degrees, Mars as seen
    double sunLimit = SunDownAltitude;  // degrees the Sun must be below
};

// The site and the zone whose noon cuts its nights (SiteZones::noon).
struct ApparitionSite {
    ObservingSite place;
    Zone noon;
};

// The apparition whose opposition is nearest `date`. Refused when it does not
// lie within the precise ephemeris' years.
Result<Apparition> ApparitionNearest(const Instant& date, const std::optional<ApparitionSite>& site,
                                     const ApparitionLimits& limits);

}  // namespace kestrane
