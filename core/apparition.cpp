#include "apparition.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "apparent_place.h"
#include "civil_time.h"
#include "feature_window.h"
#include "level_crossings.h"
#include "mars_magnitude.h"
#include "mars_observation.h"
#include "planet_positions.h"
#include "sky_track.h"

namespace kestrane {
namespace {

// The searches work in days of TT from the date asked about.
using Days = double;

constexpr double SynodicPeriod = 779.94;        // days, mean (Meeus, Astronomical Algorithms, table 36.A)
constexpr Days ScanStep = 2.0;                  // Mars and the Sun part by 1.4 degrees a day at most
constexpr Days RootTolerance = 0.1 / 86400.0;   // well under the minute the almanacs print
constexpr Days DerivativeStep = 0.05;           // central differences: a bias of h^2/6 of the third derivative
constexpr Days RoughToApparentMargin = 0.5;     // aberration and the frame of date move the events by minutes
constexpr Days TransitStep = 1.0 / 24.0;        // sin(H) turns once a day
constexpr Days NightSearchTolerance = 0.01 / 86400.0;

// Mars' and the Sun's geocentric ecliptic longitudes, radians.
struct Longitudes {
    double mars = 0, sun = 0;
};

// The geometric directions onto the ecliptic of J2000 by the IAU 2006
// obliquity at J2000, 84381.406" (eraObl06), frame bias left out: enough to
// bracket events whose searches then go to the apparent ecliptic of date.
Longitudes RoughLongitudes(const MarsGeometry& g) {
    const double obliquity = 84381.406 * ERFA_DAS2R;
    const auto longitude = [&](double x, double y, double z) {
        return std::atan2(y * std::cos(obliquity) + z * std::sin(obliquity), x);
    };
    const Vector3& e = g.earthFromMars;
    const Vector3& s = g.sunFromMars;
    return {longitude(-e[0], -e[1], -e[2]), longitude(s[0] - e[0], s[1] - e[1], s[2] - e[2])};
}

// The apparent longitudes of date: the apparent places of the observer's
// numbers (light deflection, aberration, IAU 2000B nutation) onto the
// ecliptic of date by the true obliquity, IAU 2006 mean obliquity plus
// IAU 2000B nutation in obliquity.
Longitudes ApparentLongitudes(const TerrestrialTime& t) {
    const ApparentPlaces p = ApparentPlacesOf(LocateMars(t));
    double nutationLongitude = 0, nutationObliquity = 0;
    eraNut00b(t.jd1, t.jd2, &nutationLongitude, &nutationObliquity);
    const double obliquity = eraObl06(t.jd1, t.jd2) + nutationObliquity;
    const auto longitude = [&](double raHours, double decDegrees) {
        double v[3];
        eraS2c(raHours * 15.0 * ERFA_DD2R, decDegrees * ERFA_DD2R, v);
        return std::atan2(v[1] * std::cos(obliquity) + v[2] * std::sin(obliquity), v[0]);
    };
    return {longitude(p.marsRightAscension, p.marsDeclination), longitude(p.sunRightAscension, p.sunDeclination)};
}

double Norm(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

double Distance(const TerrestrialTime& t) { return Norm(LocateMars(t).earthFromMars); }

double SunDistance(const TerrestrialTime& t) { return Norm(MarsFromSun(t).position); }

// A root of f within [a, b], where f changes sign; none when it does not.
template <class F>
std::optional<Days> RootIn(F f, Days a, Days b, Days tolerance) {
    const double fa = f(a), fb = f(b);
    if ((fa >= 0) == (fb >= 0)) return std::nullopt;
    return level_crossings_detail::Root(f, a, fa, b, fb, tolerance);
}

// Refined on the apparent function near a root of the rough one, which the
// apparent one's is at most RoughToApparentMargin from.
template <class Rough, class Apparent>
Days Refined(Rough rough, Apparent apparent, Days a, Days b) {
    const Days near = RootIn(rough, a, b, 1.0 / 1440.0).value_or(0.5 * (a + b));
    const auto fine = RootIn(apparent, near - RoughToApparentMargin, near + RoughToApparentMargin, RootTolerance);
    return fine.value_or(near);
}

// What the searches read of Mars at one moment.
struct Sample {
    Days t = 0;
    MarsObservation observation;
    double magnitude = 0;
    double elongation = 0;  // degrees
    double sunDistance = 0;
    Longitudes longitudes;
};

Sample SampleAt(const TerrestrialTime& origin, Days t) {
    MarsGeometry g = LocateMars(DaysAfter(origin, t));
    Sample s;
    s.t = t;
    s.observation = DescribeMars(g);
    const MarsObservation& o = s.observation;
    s.sunDistance = eraPm(g.sunFromMars.data());
    s.magnitude = MarsMagnitude({s.sunDistance, o.distance, o.phaseAngle, o.centralMeridian, o.subSolarLongitude,
                                 o.solarLongitude});
    s.elongation = ApparentPlacesOf(g).elongation;  // as the observer's numbers give it
    s.longitudes = RoughLongitudes(g);
    return s;
}

// Mars' lead over the Sun less `offset`, in (-pi, pi].
double LeadLess(const Longitudes& l, double offset) { return std::remainder(l.mars - l.sun - offset, ERFA_D2PI); }

// The roots of the lead over the Sun reaching `offset` (0: conjunction, pi:
// opposition) from `from` to `to`, on the rough longitudes, each as the scan's
// bracket. The Sun outruns Mars: the lead falls through them.
std::vector<std::pair<Days, Days>> LeadBrackets(const TerrestrialTime& origin, Days from, Days to, double offset) {
    std::vector<std::pair<Days, Days>> brackets;
    double previous = LeadLess(RoughLongitudes(LocateMars(DaysAfter(origin, from))), offset);
    for (Days t = from + ScanStep; t <= to; t += ScanStep) {
        const double now = LeadLess(RoughLongitudes(LocateMars(DaysAfter(origin, t))), offset);
        if ((previous < 0) != (now < 0) && std::fabs(now - previous) < 1.0) brackets.push_back({t - ScanStep, t});
        previous = now;
    }
    return brackets;
}

Days LeadEvent(const TerrestrialTime& origin, std::pair<Days, Days> bracket, double offset) {
    const auto rough = [&](Days t) { return LeadLess(RoughLongitudes(LocateMars(DaysAfter(origin, t))), offset); };
    const auto apparent = [&](Days t) { return LeadLess(ApparentLongitudes(DaysAfter(origin, t)), offset); };
    return Refined(rough, apparent, bracket.first, bracket.second);
}

// The rate of a smooth function of time by central differences.
template <class F>
auto Rate(F f) {
    return [f](Days t) { return f(t + DerivativeStep) - f(t - DerivativeStep); };
}

double MarsLongitudeChange(const Longitudes& later, const Longitudes& earlier) {
    return std::remainder(later.mars - earlier.mars, ERFA_D2PI);
}

Instant InstantOfDays(const TerrestrialTime& origin, Days t) { return InstantAt(DaysAfter(origin, t)); }

// 0h UT of the day after a reading, or of its own day when it is 0h.
UtcReading MidnightOnOrAfter(const UtcReading& r) {
    CivilTime day = MakeCivilTime(r.year, r.month, r.day, 0, 0, 0);
    if (r.hour != 0 || r.minute != 0 || r.second != 0) day = CivilTimeFromWallClockSeconds(WallClockSeconds(day) + 86400);
    return {day.year, day.month, day.day, 0, 0, 0.0};
}

UtcReading DayAfter(const UtcReading& r) {
    const CivilTime day = CivilTimeFromWallClockSeconds(WallClockSeconds(MakeCivilTime(r.year, r.month, r.day, 0, 0, 0)) + 86400);
    return {day.year, day.month, day.day, 0, 0, 0.0};
}

// The index of the least of `values` strictly inside, nearest `t` among the local least ones.
template <class Value>
std::optional<std::size_t> LocalLeast(const std::vector<Sample>& samples, Value value, Days near) {
    std::optional<std::size_t> best;
    for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
        const double v = value(samples[k]);
        if (!(v <= value(samples[k - 1]) && v < value(samples[k + 1]))) continue;
        if (!best || std::fabs(samples[k].t - near) < std::fabs(samples[*best].t - near)) best = k;
    }
    return best;
}

// The seasons whose Ls is crossed between two samples, refined on the disc's own Ls.
void AddSeasons(const TerrestrialTime& origin, const Sample& a, const Sample& b, std::vector<SeasonStart>& seasons) {
    for (const double season : {0.0, 90.0, 180.0, 270.0}) {
        const auto offLs = [&](Days t) {
            return std::remainder(ObserveMars(DaysAfter(origin, t)).solarLongitude - season, 360.0);
        };
        const double fa = std::remainder(a.observation.solarLongitude - season, 360.0);
        const double fb = std::remainder(b.observation.solarLongitude - season, 360.0);
        if (!(fa < 0 && fb >= 0 && fb - fa < 90)) continue;
        seasons.push_back({season, InstantOfDays(origin, level_crossings_detail::Root(offLs, a.t, fa, b.t, fb, RootTolerance))});
    }
}

// The brightest moment near a sample: the magnitude turns with the face,
// so hourly samples, then the least between the hours either side.
std::pair<Days, double> Brightest(const TerrestrialTime& origin, Days near) {
    const auto magnitude = [&](Days t) { return SampleAt(origin, t).magnitude; };
    Days best = near;
    double least = magnitude(near);
    for (Days t = near - 1.5; t <= near + 1.5; t += 1.0 / 24.0) {
        const double m = magnitude(t);
        if (m < least) least = m, best = t;
    }
    Days at = best;
    const double value = level_crossings_detail::Extreme(magnitude, best - 1.0 / 24.0, best + 1.0 / 24.0, -1.0,
                                                        RootTolerance * 10, at);
    return value < least ? std::pair{at, value} : std::pair{best, least};
}

Result<Instant> NoonOf(const UtcReading& day, const Zone& zone) {
    return zone.InstantOf(MakeCivilTime(day.year, day.month, day.day, 12, 0, 0));
}

// Each day's night at the site, on one sky track through them all: the
// spans and the transits as the night of ComputeNight finds them.
std::optional<Failure> AddNights(std::vector<ApparitionDay>& days, const ApparitionSite& site,
                                 const ApparitionLimits& limits) {
    if (days.empty()) return std::nullopt;
    std::vector<Instant> noons;
    for (const ApparitionDay& day : days) {
        const Result<Instant> noon = NoonOf(day.at.utc, site.noon);
        if (!noon) return noon.failure();
        noons.push_back(*noon);
    }
    const Result<Instant> last = NoonOf(DayAfter(days.back().at.utc), site.noon);
    if (!last) return last.failure();
    noons.push_back(*last);
    for (const Instant& noon : noons)
        if (!HasTimeScales(noon)) return Failure{OutsidePreciseYears};

    const TerrestrialTime& origin = noons.front().tt;
    const SkyTrack track(origin, DaysBetween(origin, noons.back().tt), site.place);
    const std::vector<TrackSpan> spans = ObservableSpansOn(track, limits.minimumAltitude, limits.sunLimit);
    const auto sineOfHourAngle = [&](double t) { return std::sin(track.MarsHourAngle(t)); };
    std::size_t next = 0;  // the first span that may reach into the night
    for (std::size_t k = 0; k < days.size(); ++k) {
        const double begin = DaysBetween(origin, noons[k].tt), end = DaysBetween(origin, noons[k + 1].tt);
        ApparitionNight night;
        for (const LevelCrossing& c : LevelCrossings(sineOfHourAngle, begin, end, TransitStep, NightSearchTolerance)) {
            if (!c.upward) continue;
            night.transitAltitude = track.MarsAltitude(c.t);
            break;
        }
        while (next < spans.size() && spans[next].to <= begin) ++next;
        for (std::size_t i = next; i < spans.size() && spans[i].from < end; ++i) {
            const double from = std::max(spans[i].from, begin), to = std::min(spans[i].to, end);
            if (!(to - from > NightSearchTolerance)) continue;
            night.observableHours += (to - from) * 24.0;
            night.longitudesSeen.push_back({track.CentralMeridian(from), track.CentralMeridian(to)});
        }
        days[k].night = std::move(night);
    }
    return std::nullopt;
}

}  // namespace

Result<Apparition> ApparitionNearest(const Instant& date, const std::optional<ApparitionSite>& site,
                                     const ApparitionLimits& limits) {
    constexpr char Outside[] = "the apparition must lie within 1900 to 2100 (UTC), the precise ephemeris' years";
    if (!HasTimeScales(date)) return Failure{Outside};
    const TerrestrialTime& origin = date.tt;

    // The oppositions within 0.7 of a synodic period either way (the conjunctions
    // stand up to 0.56 from it, in the eccentric orbit); the nearest.
    const double reach = 0.7 * SynodicPeriod;
    const auto oppositions = LeadBrackets(origin, -reach, reach, ERFA_DPI);
    if (oppositions.empty()) return Failure{"no opposition of Mars found near that date"};
    const auto nearest = *std::min_element(oppositions.begin(), oppositions.end(), [](const auto& x, const auto& y) {
        return std::fabs(x.first) < std::fabs(y.first);
    });
    const Days opposition = LeadEvent(origin, nearest, ERFA_DPI);

    const auto before = LeadBrackets(origin, opposition - reach, opposition, 0.0);
    const auto after = LeadBrackets(origin, opposition, opposition + reach, 0.0);
    if (before.empty() || after.empty()) return Failure{"no conjunction of Mars found about that opposition"};
    const Days conjunctionBefore = LeadEvent(origin, before.back(), 0.0);
    const Days conjunctionAfter = LeadEvent(origin, after.front(), 0.0);

    Apparition a;
    a.conjunctionBefore = InstantOfDays(origin, conjunctionBefore);
    a.conjunctionAfter = InstantOfDays(origin, conjunctionAfter);
    a.opposition = InstantOfDays(origin, opposition);
    // A day's margin for the searches and the nights beyond the last day.
    if (!HasTimeScales(InstantOfDays(origin, conjunctionBefore - 1)) ||
        !HasTimeScales(InstantOfDays(origin, conjunctionAfter + 2)))
        return Failure{Outside};

    // The days, and the samples the searches bracket on: the conjunctions at each end.
    std::vector<Sample> samples = {SampleAt(origin, conjunctionBefore)};
    for (UtcReading day = MidnightOnOrAfter(a.conjunctionBefore.utc);; day = DayAfter(day)) {
        const Result<Instant> at = InstantFromUtc(day);
        if (!at) return at.failure();
        const Days t = DaysBetween(origin, at->tt);
        if (t > conjunctionAfter) break;
        const Sample s = SampleAt(origin, t);
        samples.push_back(s);
        const MarsObservation& o = s.observation;
        a.days.push_back({*at, o.apparentDiameter, o.subEarthLatitude, o.subSolarLatitude, o.solarLongitude, s.magnitude,
                          s.elongation, o.distance, std::nullopt});
    }
    samples.push_back(SampleAt(origin, conjunctionAfter));

    // Closest approach: where the distance stops falling.
    const auto distance = [&](const Sample& s) { return s.observation.distance; };
    const auto closest = LocalLeast(samples, distance, opposition);
    if (!closest) return Failure{"no closest approach found in the apparition"};
    const auto distanceAt = [&](Days t) { return Distance(DaysAfter(origin, t)); };
    const Days approach = RootIn(Rate(distanceAt), samples[*closest - 1].t, samples[*closest + 1].t, RootTolerance)
                              .value_or(samples[*closest].t);
    a.closestApproach = InstantOfDays(origin, approach);
    a.closestDistance = distanceAt(approach);
    a.largestDiameterAt = a.closestApproach;
    a.largestDiameter = ApparentDiameterAt(a.closestDistance);

    // The stationary points: where the longitude's daily change turns sign.
    const auto marsLongitude = [&](Days t) { return ApparentLongitudes(DaysAfter(origin, t)).mars; };
    const auto longitudeRate = [&](Days t) {
        return std::remainder(marsLongitude(t + DerivativeStep) - marsLongitude(t - DerivativeStep), ERFA_D2PI);
    };
    const auto roughRate = [&](Days t) {
        return MarsLongitudeChange(RoughLongitudes(LocateMars(DaysAfter(origin, t + DerivativeStep))),
                                   RoughLongitudes(LocateMars(DaysAfter(origin, t - DerivativeStep))));
    };
    std::vector<Days> stationary;
    for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
        const double earlier = MarsLongitudeChange(samples[k].longitudes, samples[k - 1].longitudes);
        const double later = MarsLongitudeChange(samples[k + 1].longitudes, samples[k].longitudes);
        if ((earlier >= 0) != (later >= 0)) stationary.push_back(Refined(roughRate, longitudeRate, samples[k - 1].t, samples[k + 1].t));
    }
    if (stationary.size() != 2) return Failure{"the apparition's two stationary points were not found"};
    a.stationary[0] = InstantOfDays(origin, stationary[0]);
    a.stationary[1] = InstantOfDays(origin, stationary[1]);

    // Perihelion: the least distance from the Sun, the one nearest opposition.
    const auto sunDistance = [&](const Sample& s) { return s.sunDistance; };
    const auto perihelion = LocalLeast(samples, sunDistance, opposition);
    if (!perihelion) return Failure{"no perihelion found in the apparition"};
    const auto sunDistanceAt = [&](Days t) { return SunDistance(DaysAfter(origin, t)); };
    a.perihelion = InstantOfDays(
        origin, RootIn(Rate(sunDistanceAt), samples[*perihelion - 1].t, samples[*perihelion + 1].t, RootTolerance)
                    .value_or(samples[*perihelion].t));

    const auto brightestSample = std::min_element(samples.begin(), samples.end(), [](const Sample& x, const Sample& y) {
        return x.magnitude < y.magnitude;
    });
    const auto [brightestAt, brightest] = Brightest(origin, brightestSample->t);
    a.brightestAt = InstantOfDays(origin, brightestAt);
    a.brightestMagnitude = brightest;

    for (std::size_t k = 0; k + 1 < samples.size(); ++k) AddSeasons(origin, samples[k], samples[k + 1], a.seasons);

    if (site) {
        if (const auto problem = AddNights(a.days, *site, limits)) return *problem;
    }
    return a;
}

}  // namespace kestrane
