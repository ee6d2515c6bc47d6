#include "feature_window.h"

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "level_crossings.h"
#include "mars_observation.h"
#include "meridian_crossing.h"
#include "sky_track.h"

namespace kestrane {
namespace {

// Fine enough to catch a span in which Mars clears the minimum altitude, or
// the Sun dips below -6 degrees, for a few minutes; the search between
// samples catches shorter grazes.
constexpr double SearchStep = 10.0 / 1440.0;  // days
constexpr double SearchTolerance = 0.01 / 86400.0;  // days

Instant Later(const TerrestrialTime& t, double days) { return InstantAt(DaysAfter(t, days)); }

bool Before(const Instant& a, const Instant& b) { return SecondsBetween(a.tt, b.tt) > 0; }

double WestLongitude(double degrees) { return WrapDegrees(degrees); }

std::optional<Failure> CheckTarget(const FeatureTarget& target) {
    if (!(target.westLongitude >= 0 && target.westLongitude <= 360))
        return Failure{"the target's longitude must be from 0 to 360 degrees west"};
    if (!(target.withinDegrees > 0 && target.withinDegrees < 180))
        return Failure{"the distance from the central meridian must be more than 0 and less than 180 degrees"};
    return std::nullopt;
}

// The target's span within the chosen distance around its crossing at `transit`.
struct RawWindow {
    TerrestrialTime from, to;
};

Result<RawWindow> RawWindowAround(const TerrestrialTime& transit, const FeatureTarget& target) {
    // The C.M. reaches target - within this long before the crossing, at
    // the nominal rate; the margin covers the true rate's 0.1 per cent.
    const double lead = target.withinDegrees / NominalMeridianRate + 0.02;
    const auto from = NextCrossing(DaysAfter(transit, -lead), WestLongitude(target.westLongitude - target.withinDegrees));
    if (!from) return from.failure();
    const auto to = NextCrossing(transit, WestLongitude(target.westLongitude + target.withinDegrees));
    if (!to) return to.failure();
    return RawWindow{*from, *to};
}

}  // namespace

std::vector<TrackSpan> ObservableSpansOn(const SkyTrack& track, double minimumAltitude, double sunLimit) {
    std::vector<TrackSpan> spans;
    const double days = track.days();
    const auto marsAbove = [&](double t) { return track.MarsAltitude(t) - minimumAltitude; };
    const auto sunBelow = [&](double t) { return sunLimit - track.SunAltitude(t); };
    std::vector<double> edges = {0.0, days};
    for (const LevelCrossing& c : LevelCrossings(marsAbove, 0.0, days, SearchStep, SearchTolerance)) edges.push_back(c.t);
    for (const LevelCrossing& c : LevelCrossings(sunBelow, 0.0, days, SearchStep, SearchTolerance)) edges.push_back(c.t);
    std::sort(edges.begin(), edges.end());
    // Between two edges nothing changes: the middle tells for the whole piece.
    bool open = false;
    double openedAt = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const double a = edges[i], b = edges[i + 1];
        if (b - a <= SearchTolerance) continue;
        const double middle = 0.5 * (a + b);
        const bool observable = marsAbove(middle) >= 0 && sunBelow(middle) > 0;
        if (observable && !open) open = true, openedAt = a;
        if (!observable && open) {
            spans.push_back({openedAt, a});
            open = false;
        }
    }
    if (open) spans.push_back({openedAt, days});
    return spans;
}

Result<std::vector<ObservableSpan>> ObservableSpansBetween(const Instant& from, const Instant& to,
                                                           const ObservingSite& site, double minimumAltitude,
                                                           double sunLimit) {
    if (!HasTimeScales(from) || !HasTimeScales(to)) return Failure{OutsidePreciseYears};
    std::vector<ObservableSpan> spans;
    const double days = DaysBetween(from.tt, to.tt);
    if (!(days > 0)) return spans;
    const SkyTrack track(from.tt, days, site);
    for (const TrackSpan& piece : ObservableSpansOn(track, minimumAltitude, sunLimit))
        spans.push_back({Later(from.tt, piece.from), Later(from.tt, piece.to)});
    for (ObservableSpan& span : spans) {
        // The ends of the whole search are the instants given, not their round trip through TT.
        if (SecondsBetween(from.tt, span.from.tt) < 1e-3) span.from = from;
        if (SecondsBetween(span.to.tt, to.tt) < 1e-3) span.to = to;
        span.centralMeridianFrom = CentralMeridianOf(LocateMars(span.from.tt));
        span.centralMeridianTo = CentralMeridianOf(LocateMars(span.to.tt));
    }
    return spans;
}

Result<std::vector<FeatureWindow>> FeatureWindowsIn(const std::vector<ObservableSpan>& spans,
                                                    const FeatureTarget& target, const ObservingSite& site) {
    if (const auto problem = CheckTarget(target)) return *problem;
    std::vector<FeatureWindow> windows;
    const double reach = target.withinDegrees / NominalMeridianRate + 0.02;
    for (const ObservableSpan& span : spans) {
        const auto crossings = CrossingsBetween(DaysAfter(span.from.tt, -reach), DaysAfter(span.to.tt, reach),
                                                target.westLongitude);
        if (!crossings) return crossings.failure();
        for (const TerrestrialTime& transit : *crossings) {
            const auto raw = RawWindowAround(transit, target);
            if (!raw) return raw.failure();
            const Instant from = SecondsBetween(span.from.tt, raw->from) > 0 ? InstantAt(raw->from) : span.from;
            const Instant to = SecondsBetween(raw->to, span.to.tt) > 0 ? InstantAt(raw->to) : span.to;
            if (!Before(from, to)) continue;
            FeatureWindow window{from, to, InstantAt(transit), std::nullopt, 0, InstantAt(transit)};
            if (Before(window.best, from)) window.best = from;
            if (Before(to, window.best)) window.best = to;
            if (SecondsBetween(window.best.tt, transit) != 0) {
                const double cm = CentralMeridianOf(LocateMars(window.best.tt));
                window.bestDistance = std::fabs(std::remainder(cm - target.westLongitude, 360.0));
            }
            window.bestAltitude = AltitudesAt(window.best, site).mars;
            windows.push_back(window);
        }
    }
    return windows;
}

Result<std::vector<FeatureWindow>> UnboundedFeatureWindows(const Instant& from, const Instant& to,
                                                           const FeatureTarget& target) {
    if (const auto problem = CheckTarget(target)) return *problem;
    if (!HasTimeScales(from) || !HasTimeScales(to)) return Failure{OutsidePreciseYears};
    const auto crossings = CrossingsBetween(from.tt, to.tt, target.westLongitude);
    if (!crossings) return crossings.failure();
    std::vector<FeatureWindow> windows;
    for (const TerrestrialTime& transit : *crossings) {
        const auto raw = RawWindowAround(transit, target);
        if (!raw) return raw.failure();
        const Instant at = InstantAt(transit);
        windows.push_back({InstantAt(raw->from), InstantAt(raw->to), at, std::nullopt, 0, at});
    }
    return windows;
}

}  // namespace kestrane
