#include "apparition_view.h"

#include "meridian_model.h"
#include "transit_plan.h"

namespace kestrane {

ApparitionLimits ApparitionLimitsOf(const ApparitionChoice& choice, const Settings& settings) {
    return {choice.minimumAltitude.value_or(MinimumAltitudeOf(settings)), choice.sunLimit.value_or(SunLimitOf(settings))};
}

Result<Apparition> ViewApparition(const ApparitionChoice& choice, const Settings& settings) {
    return ApparitionNearest(choice.date, choice.site, ApparitionLimitsOf(choice, settings));
}

ApparitionChoice ApparitionChoiceOf(const Instant& date, const Settings& settings, bool computerZoneUsable) {
    ApparitionChoice choice{date, std::nullopt, std::nullopt, std::nullopt};
    if (const auto site = SiteOf(settings))
        choice.site = ApparitionSite{*site, ZonesOfSite(*site, SiteZoneOf(settings), ZoneOf(settings, computerZoneUsable)).noon};
    return choice;
}

Result<Instant> PickedNightMoment(const LocalDate& date, const std::optional<ApparitionSite>& site, const Zone& shown) {
    const Zone& zone = site ? site->noon : shown;
    const Result<Instant> noon = zone.InstantOf(MakeCivilTime(date.year, date.month, date.day, 12, 0, 0));
    if (!noon) return noon.failure();
    // Midnight, twelve hours on: no clock change falls at noon.
    const Instant midnight = InstantAfter(*noon, 12 * 3600.0);
    if (!site) return midnight;
    const Result<LocalDate> read = CurrentNightDate(midnight, site->place, zone);
    if (!read) return read.failure();
    // The Sun up at midnight (a polar day, a zone far from the site) makes it
    // the next night's morning; the evening before it is this night's still.
    return *read == date ? midnight : InstantAfter(*noon, 11 * 3600.0);
}

}  // namespace kestrane
