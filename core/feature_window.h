#pragma once
#include <optional>
#include <vector>

#include "instant.h"
#include "result.h"
#include "sky_altitude.h"

namespace kestrane {

// A longitude of Mars to watch for, and how far from the central meridian it
// may stand and still count as well placed.
struct FeatureTarget {
    double westLongitude = 0;  // 0 to 360
    double withinDegrees = 30; // more than 0, less than 180
};

// A span in which Mars stands at least at the minimum altitude (as seen) and
// the Sun below the observer's limit, with the central meridian at each end.
struct ObservableSpan {
    Instant from;
    Instant to;
    double centralMeridianFrom = 0;  // west longitude, degrees, [0, 360)
    double centralMeridianTo = 0;
};

// A span in which the target stands within the chosen distance of the
// central meridian while Mars is observable.
struct FeatureWindow {
    Instant from;
    Instant to;
    // The moment in the window when the target is nearest the central
    // meridian, where it is seen least foreshortened: its transit when that
    // falls inside the window, else the end nearer to it.
    Instant best;
    std::optional<double> bestAltitude;  // Mars as seen at `best`, degrees, with a site
    double bestDistance = 0;             // |C.M. - target| at `best`, degrees, 0 to withinDegrees
    Instant transit;                     // the target's crossing the window belongs to
};

// The observable spans between two instants at the site, found to well
// under a second. Refused outside the precise ephemeris.
Result<std::vector<ObservableSpan>> ObservableSpansBetween(const Instant& from, const Instant& to,
                                                           const ObservingSite& site, double minimumAltitude,
                                                           double sunLimit = SunDownAltitude);

class SkyTrack;

// An observable span along a track, in days since the track's start.
struct TrackSpan {
    double from = 0;
    double to = 0;
};

// The spans of the track in which Mars is observable, in order, each end to
// well under a second: what ObservableSpansBetween finds, for a caller that
// reads the same track for more.
std::vector<TrackSpan> ObservableSpansOn(const SkyTrack& track, double minimumAltitude, double sunLimit);

// The target's windows inside the given spans (from ObservableSpansBetween),
// in order. Refused for a bad target or when a crossing search fails.
Result<std::vector<FeatureWindow>> FeatureWindowsIn(const std::vector<ObservableSpan>& spans,
                                                    const FeatureTarget& target, const ObservingSite& site);

// With no site to judge by: for each crossing of the target from `from`
// (inclusive) to `to` (exclusive), the whole span in which it stands within
// the chosen distance of the central meridian, best at the crossing.
Result<std::vector<FeatureWindow>> UnboundedFeatureWindows(const Instant& from, const Instant& to,
                                                           const FeatureTarget& target);

}  // namespace kestrane
