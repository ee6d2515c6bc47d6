#include "observing_night.h"

#include <algorithm>
#include <cmath>

#include "level_crossings.h"
#include "mars_observation.h"
#include "sky_track.h"

namespace kestrane {
namespace {

constexpr double SearchStep = 10.0 / 1440.0;        // days; grazes between samples are sought too
constexpr double SearchTolerance = 0.01 / 86400.0;  // days

CivilTime NoonOf(const LocalDate& date) { return MakeCivilTime(date.year, date.month, date.day, 12, 0, 0); }

LocalDate DateOf(const CivilTime& t) { return {t.year, t.month, t.day}; }

LocalDate DayAfter(const LocalDate& date, int days) {
    return DateOf(CivilTimeFromWallClockSeconds(WallClockSeconds(NoonOf(date)) + days * 86400LL));
}

// The first crossing each way of a level, as the events of one night.
struct LevelEvents {
    NightEvent down, up;
};

template <class F>
LevelEvents EventsOf(const SkyTrack& track, F f) {
    const std::vector<LevelCrossing> crossings = LevelCrossings(f, 0.0, track.days(), SearchStep, SearchTolerance);
    LevelEvents events;
    for (const LevelCrossing& c : crossings) {
        NightEvent& e = c.upward ? events.up : events.down;
        if (!e.at) e.at = InstantAt(track.At(c.t));
    }
    const EventAbsence whole = crossings.empty() ? (f(0.0) >= 0 ? EventAbsence::StaysAbove : EventAbsence::StaysBelow)
                                                 : EventAbsence::NotThisNight;
    if (!events.down.at) events.down.absence = whole;
    if (!events.up.at) events.up.absence = whole;
    return events;
}

SunEvents SunEventsOn(const SkyTrack& track) {
    SunEvents sun;
    // The upper limb at the horizon: the centre a semidiameter and the refraction below it.
    const LevelEvents limb = EventsOf(track, [&](double t) {
        return track.SunAltitude(t) + HorizonRefraction + track.SunSemidiameter(t);
    });
    const auto centreAt = [&](double level) {
        return EventsOf(track, [&track, level](double t) { return track.SunAltitude(t) - level; });
    };
    const LevelEvents civil = centreAt(CivilTwilight), nautical = centreAt(NauticalTwilight),
                      astronomical = centreAt(AstronomicalTwilight);
    sun.set = limb.down, sun.rise = limb.up;
    sun.civilDusk = civil.down, sun.civilDawn = civil.up;
    sun.nauticalDusk = nautical.down, sun.nauticalDawn = nautical.up;
    sun.astronomicalDusk = astronomical.down, sun.astronomicalDawn = astronomical.up;
    return sun;
}

MarsEvents MarsEventsOn(const SkyTrack& track, const ObservingSite& site) {
    MarsEvents mars;
    const LevelEvents horizon =
        EventsOf(track, [&](double t) { return track.MarsGeometricAltitude(t) + HorizonRefraction; });
    mars.rise = horizon.up, mars.set = horizon.down;
    // sin(H) rises through zero only at the upper transit, H = 0.
    const LevelEvents meridian = EventsOf(track, [&](double t) { return std::sin(track.MarsHourAngle(t)); });
    mars.transit = meridian.up;
    if (!mars.transit.at) mars.transit.absence = EventAbsence::NotThisNight;
    else mars.transitAltitude = AltitudesAt(*mars.transit.at, site).mars;
    return mars;
}

}  // namespace

SiteZones ZonesOfSite(const ObservingSite& site, const std::optional<Zone>& own, const Zone& clock) {
    if (own) return {*own, *own};
    return {MeanSolarTimeZone(site.eastLongitude), clock};
}

Result<Night> ComputeNight(const NightRequest& request, const Zone& zone) {
    const LocalDate& date = request.date;
    if (!IsValidCivilTime(date.year, date.month, date.day, 12, 0, 0)) return Failure{"no such date"};
    if (date.year < FirstPreciseYear || date.year > LastPreciseYear) return Failure{OutsidePreciseYears};
    const Result<Instant> begin = zone.InstantOf(NoonOf(date));
    if (!begin) return begin.failure();
    const Result<Instant> end = zone.InstantOf(NoonOf(DayAfter(date, 1)));
    if (!end) return end.failure();
    // The searches read the sky a little before and after the night as well.
    const auto margin = [](const Instant& at, double days) { return InstantAt(DaysAfter(at.tt, days)); };
    if (!HasTimeScales(margin(*begin, -0.5)) || !HasTimeScales(margin(*end, 0.75))) return Failure{OutsidePreciseYears};

    Night night;
    night.date = date;
    night.site = request.site;
    night.minimumAltitude = request.minimumAltitude;
    night.sunLimit = request.sunLimit;
    night.begin = *begin;
    night.end = *end;
    const SkyTrack track(begin->tt, DaysBetween(begin->tt, end->tt), request.site);
    night.sun = SunEventsOn(track);
    night.mars = MarsEventsOn(track, request.site);
    auto spans = ObservableSpansBetween(*begin, *end, request.site, request.minimumAltitude, request.sunLimit);
    if (!spans) return spans.failure();
    night.observable = std::move(*spans);
    if (request.target) {
        auto windows = FeatureWindowsIn(night.observable, *request.target, request.site);
        if (!windows) return windows.failure();
        night.windows = std::move(*windows);
    }
    return night;
}

Result<LocalDate> CurrentNightDate(const Instant& now, const ObservingSite& site, const Zone& zone) {
    const CivilTime local = zone.LocalOf(now).clock;
    const LocalDate today = DateOf(local);
    if (local.hour >= 12) return today;
    const LocalDate yesterday = DayAfter(today, -1);
    NightRequest request;
    request.date = yesterday;
    request.site = site;
    const Result<Night> last = ComputeNight(request, zone);
    if (!last) return last.failure();
    const NightEvent& rise = last->sun.rise;
    if (rise.at) return SecondsBetween(now.tt, rise.at->tt) > 0 ? yesterday : today;
    return rise.absence == EventAbsence::StaysBelow ? yesterday : today;
}

Result<std::vector<NightSample>> SampleNight(const Instant& from, const Instant& to, const ObservingSite& site,
                                             double stepSeconds) {
    if (!HasTimeScales(from) || !HasTimeScales(to)) return Failure{OutsidePreciseYears};
    const double seconds = SecondsBetween(from.tt, to.tt);
    if (!(stepSeconds >= 1)) return Failure{"the chart's step must be a second or more"};
    if (!(seconds >= 0)) return Failure{"the chart must end after it begins"};
    const double count = std::ceil(seconds / stepSeconds);
    if (count > 100000) return Failure{"the chart would need more than 100000 samples"};
    const SkyTrack track(from.tt, seconds / 86400.0, site);
    std::vector<NightSample> samples;
    samples.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= static_cast<int>(count); ++i) {
        const double t = std::min(i * stepSeconds, seconds) / 86400.0;
        NightSample s;
        s.time = i == 0 ? from : i == static_cast<int>(count) ? to : InstantAt(track.At(t));
        s.marsGeometricAltitude = track.MarsGeometricAltitude(t);
        s.marsAltitude = SeenMarsAltitude(s.marsGeometricAltitude);
        s.sunAltitude = track.SunAltitude(t);
        s.centralMeridian = track.CentralMeridian(t);
        samples.push_back(s);
    }
    return samples;
}

}  // namespace kestrane
