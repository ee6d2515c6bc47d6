/*
 * Keeps the state behind the Mars Now window: the reading shown, the transit plan and the night
 * view, for a followed clock or a chosen moment. Settings, choices and readings come in through
 * the public calls, which answer with a Change that tells which parts are new. A reading goes
 * through show(), which makes a new plan when one is due and otherwise checks whether the night
 * still holds. The plan and the night are costly, so each is kept with the time until which it is
 * good.
 */
#include "mars_now_session.h"

#include <algorithm>
#include <tuple>

#include "next_window.h"

namespace kestrane {

// Flags are only ever added, so a step that changed nothing cannot hide what an earlier one
// reported.
MarsNowSession::Change& MarsNowSession::Change::operator|=(const Change& other) {
    reading = reading || other.reading;
    plan = plan || other.plan;
    night = night || other.night;
    following = following || other.following;
    return *this;
}

// Counts the rows the window lists, which can be 0 for a plan that does hold transits, when none
// has an observable window and only those are wanted.
std::size_t PlannedRows(const TransitPlan& plan, bool onlyObservable) {
    if (!onlyObservable) return plan.transits.size();
    return static_cast<std::size_t>(std::count_if(plan.transits.begin(), plan.transits.end(), HasObservableWindow));
}

SiteZones SiteZonesOf(const MarsNowSession& session, const ObservingSite& site) {
    return ZonesOfSite(site, session.siteZone(), ZoneOf(session.settings(), session.computerZoneUsable()));
}

// With a site the zone is the one ZonesOfSite picks to show, and without one it is the clock's.
Zone MarsNowSession::zone() const {
    const Zone clock = ZoneOf(settings_, computerZoneUsable_);
    const auto place = site();
    return place ? ZonesOfSite(*place, siteZone_, clock).shown : clock;
}

MarsNowSession::Change MarsNowSession::takeSettings(const Settings& settings, bool computerZoneUsable) {
    // The flag lets the first call through even if the settings equal the defaults already held;
    // otherwise the site's zone would never be read.
    if (settingsTaken_ && settings == settings_ && computerZoneUsable == computerZoneUsable_) return {};
    settingsTaken_ = true;
    settings_ = settings;
    computerZoneUsable_ = computerZoneUsable;
    // Read once per change of the settings: a named zone opens its file.
    siteZone_ = SiteZoneOf(settings_);
    // Before the first reading there is no moment to plan from. The settings are kept, and that
    // reading makes the plan.
    if (!reading_) return {};
    // The moment read anew: the zone or the ephemeris may have changed. A
    // clock followed is read anew at its next second.
    Change change;
    if (moment_) change |= show(ReadingAt(settings_, *moment_, zone()));
    else change.reading = true, now_ = ReadMarsNow(*reading_, site());
    // Comes after the reading was renewed, because the plan starts from the reading's local time.
    change |= replan();
    return change;
}

MarsNowSession::Change MarsNowSession::takeChoices(const ObserverChoices& choices) {
    if (choices == ObserverChoicesOf(settings_)) return {};
    const Settings before = settings_;
    settings_ = WithObserverChoices(settings_, choices);
    if (!reading_) return {};
    Change change;
    change.reading = true;  // the disc's turn and the site's numbers
    now_ = ReadMarsNow(*reading_, site());
    // The plan is made again only if one of these values differs. Another choice renews the
    // reading's numbers and leaves the plan and the night as they are, so a new choice that
    // affects the plan has to be added here.
    const auto planned = [](const Settings& s) {
        return std::tuple(s.siteKnown, s.siteLatitude, s.siteLongitude, s.siteMinimumAltitude, TargetLongitudeOf(s),
                          PlanDaysOf(s), PlanWithinOf(s), s.marsNowObservableOnly);
    };
    if (planned(before) != planned(settings_)) change |= replan();
    return change;
}

MarsNowSession::Change MarsNowSession::takeClockReading(const MeridianReading& reading) {
    // The clock's instant is noted even while a chosen moment is shown, though the display then
    // stays as it is.
    clockInstant_ = reading.instant;
    if (!followsClock()) return {};
    return show(reading);
}

MarsNowSession::Change MarsNowSession::chooseMoment(const Instant& instant, Plan plan) {
    Change change;
    // Asked before the moment is set, so that it reports a change only when this call leaves the
    // clock, not when it moves from one chosen moment to another.
    change.following = followsClock();
    moment_ = instant;
    // Zero makes a new plan due in the show() below. For the other kind of choice the plan is
    // kept, unless this is the very first reading.
    if (plan == Plan::StartThere) replanAfter_ = 0;
    change |= show(ReadingAt(settings_, instant, zone()), plan == Plan::StartThere);
    return change;
}

MarsNowSession::Change MarsNowSession::followClock() {
    if (followsClock()) return {};
    moment_.reset();
    replanAfter_ = 0;  // the next second's reading brings the clock back, and the plan from it
    Change change;
    change.following = true;
    return change;
}

MarsNowSession::Change MarsNowSession::show(const MeridianReading& clockReading, bool mayReplan) {
    // Has to be taken before reading_ is assigned. The first reading always makes a plan, even if
    // mayReplan is false.
    const bool first = !reading_;
    reading_ = clockReading;
    // The clock's reading is on the clock's zone; a site with its own shows its local time.
    if (siteZone_ && site()) {
        const LocalReading local = siteZone_->LocalOf(clockReading.instant);
        reading_->time = local.clock;
        reading_->utOffsetHours = local.utOffsetHours;
    }
    now_ = ReadMarsNow(*reading_, site());
    Change change;
    change.reading = true;
    // A new plan renews the night as well, so the night is checked separately only when there is
    // none.
    if (first || (mayReplan && WallClockSeconds(reading_->time) >= replanAfter_)) change |= replan();
    else change |= refreshNight(false);
    return change;
}

// Makes the plan from the current reading and settings, sets when the next one is due, and renews
// the night, which depends on the same target and site.
MarsNowSession::Change MarsNowSession::replan() {
    Change change;
    if (!reading_) return change;
    TransitPlanRequest request;
    request.from = reading_->time;
    request.westLongitude = TargetLongitudeOf(settings_);
    request.withinDegrees = PlanWithinOf(settings_);
    request.days = PlanDaysOf(settings_);
    request.site = site();
    request.minimumAltitude = MinimumAltitudeOf(settings_);
    request.sunLimit = SunLimitOf(settings_);
    planRequest_ = request;
    plan_ = PlanTransits(request, zone());
    change.plan = true;
    emptyPlanText_.clear();
    // The first star reaches the result and its test tells whether planning succeeded. A failed
    // plan gets no text here.
    if (*plan_ && PlannedRows(**plan_, onlyObservable()) == 0) {
        // Up to a year of nights searched: on a new plan only, never each second.
        const auto next = NextWindowAfterPlan(request, (*plan_)->zone);
        emptyPlanText_ = next ? EmptyPlanText(request, *next, (*plan_)->zone) : next.reason();
    }
    // A plan without transits is good for 86400 seconds, one day. With transits it lasts until a
    // second after the first, so that one drops off the list once past: with the first at wall
    // clock second 5000, the reading at 5001 plans anew.
    replanAfter_ = WallClockSeconds(reading_->time) + 86400;
    if (*plan_ && !(*plan_)->transits.empty())
        replanAfter_ = WallClockSeconds(LocalReadingOf(**plan_, (*plan_)->transits.front().instant)) + 1;
    change |= refreshNight(true);
    return change;
}

// Makes the night again if its inputs changed or the shown instant has left the span it is good
// for.
MarsNowSession::Change MarsNowSession::refreshNight(bool inputsChanged) {
    Change change;
    if (!reading_) return change;
    const Instant& shown = reading_->instant;
    // The span includes its start and excludes its end. Both ends are set and cleared together, so
    // testing nightFrom_ is enough before nightUntil_ is used.
    const bool holds = nightFrom_ && SecondsBetween(nightFrom_->tt, shown.tt) >= 0 &&
                       SecondsBetween(shown.tt, nightUntil_->tt) > 0;
    if (!inputsChanged && holds) return change;
    change.night = true;
    // Cleared before the attempt, so a failure leaves no span and the next reading tries again.
    nightFrom_.reset();
    nightUntil_.reset();
    const auto place = site();
    if (!place) {
        night_ = Failure{"no site"};
        return change;
    }
    const SiteZones zones = SiteZonesOf(*this, *place);
    NightChoice choice;
    choice.site = *place;
    choice.target = FeatureTarget{TargetLongitudeOf(settings_), double(PlanWithinOf(settings_))};
    // The same request as kestrane-cm --night makes.
    const Result<NightRequest> request = NightRequestOf(choice, settings_, shown, zones);
    if (!request) {
        night_ = request.failure();
        return change;
    }
    nightRequest_ = *request;
    night_ = ViewNight(nightRequest_, zones);
    // The failure stays in night_ for the caller to show.
    if (!*night_) return change;
    const Night& n = (*night_)->night;
    // A morning already shows the coming night, and goes on showing it until
    // that night's sunrise: from now, not only from its noon.
    nightFrom_ = SecondsBetween(shown.tt, n.begin.tt) > 0 ? shown : n.begin;
    // Where the Sun does not rise during the night, its end takes the place of sunrise.
    nightUntil_ = n.sun.rise.at ? *n.sun.rise.at : n.end;
    // An instant after sunrise but still in this night would lie outside the span at once, and the
    // night would be made again at each reading. With sunrise at 06:30 and 07:10 shown, the span
    // runs on to the night's end instead.
    if (SecondsBetween(shown.tt, nightUntil_->tt) <= 0) nightUntil_ = n.end;
    return change;
}

}  // namespace kestrane
