#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "mars_now.h"
#include "meridian_model.h"
#include "night_view.h"
#include "result.h"
#include "settings.h"
#include "transit_plan.h"
#include "zone.h"

namespace kestrane {

// What the Mars Now window shows, and when it must work again: the clock
// followed or a moment chosen, the settings it reads with, the plan of
// transits and the night at the site. The window's parts only draw what it
// holds; the decisions (when to plan again, when the night drawn still
// holds, which zone the site's times are on) are made here.
class MarsNowSession {
public:
    // What a step changed, for the parts that show it.
    struct Change {
        bool reading = false;
        bool plan = false;
        bool night = false;
        bool following = false;  // the clock followed or left
        Change& operator|=(const Change& other);
    };

    // The settings whole, as the program publishes them: the zones are read
    // again, and the plan and night made anew.
    Change takeSettings(const Settings& settings, bool computerZoneUsable = true);
    // The window's own choices (the planner's, the disc's), edited here.
    Change takeChoices(const ObserverChoices& choices);

    // A reading of the clock: shown while the clock is followed. The plan is
    // made again once its first transit has passed, at most once a day otherwise.
    Change takeClockReading(const MeridianReading& reading);
    // A moment of the user's: the plan starts there, unless it is kept (a
    // transit picked from the list keeps the list as it was).
    enum class Plan { StartThere, Keep };
    Change chooseMoment(const Instant& instant, Plan plan = Plan::StartThere);
    Change followClock();

    bool followsClock() const { return !moment_; }
    const Settings& settings() const { return settings_; }
    bool computerZoneUsable() const { return computerZoneUsable_; }
    // Local time is the site's when it has a zone of its own, the clock's otherwise.
    Zone zone() const;
    std::optional<ObservingSite> site() const { return SiteOf(settings_); }
    // The site's own zone as the settings name it, when it can be read.
    const std::optional<Zone>& siteZone() const { return siteZone_; }

    // The reading shown, on the zone shown; none before the first.
    const std::optional<MeridianReading>& reading() const { return reading_; }
    const MarsNow& marsNow() const { return now_; }
    // Of the program's last reading of the clock: the calendar's stamp.
    const std::optional<Instant>& clockInstant() const { return clockInstant_; }

    const TransitPlanRequest& planRequest() const { return planRequest_; }
    // None before the first reading; the reason when it cannot be made.
    const std::optional<Result<TransitPlan>>& plan() const { return plan_; }
    bool onlyObservable() const { return planRequest_.site && settings_.marsNowObservableOnly != 0; }
    // Why a plan made has no rows, and when the next window comes; empty when it has rows.
    const std::string& emptyPlanText() const { return emptyPlanText_; }

    // The night at the site for the moment shown, or why there is none.
    const std::optional<Result<NightView>>& night() const { return night_; }
    const NightRequest& nightRequest() const { return nightRequest_; }

private:
    Change show(const MeridianReading& clockReading, bool mayReplan = true);
    Change replan();
    Change refreshNight(bool inputsChanged);

    Settings settings_;
    bool computerZoneUsable_ = true;
    bool settingsTaken_ = false;
    std::optional<Zone> siteZone_;
    std::optional<Instant> moment_;
    std::optional<Instant> clockInstant_;
    std::optional<MeridianReading> reading_;
    MarsNow now_;
    TransitPlanRequest planRequest_;
    std::optional<Result<TransitPlan>> plan_;
    std::string emptyPlanText_;
    std::int64_t replanAfter_ = 0;  // wall-clock seconds on the zone shown
    NightRequest nightRequest_;
    std::optional<Result<NightView>> night_;
    // The night drawn holds for moments from its noon until its Sun rises.
    std::optional<Instant> nightFrom_, nightUntil_;
};

// The rows a plan lists: its transits, or those with a window.
std::size_t PlannedRows(const TransitPlan& plan, bool onlyObservable);

// The site's zones as the session reads them: the night's noon and the times shown.
SiteZones SiteZonesOf(const MarsNowSession& session, const ObservingSite& site);

}  // namespace kestrane
