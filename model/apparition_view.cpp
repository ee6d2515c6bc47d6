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

namespace {

constexpr double MeanSynodicPeriod = 779.94;  // days (Meeus, Astronomical Algorithms, table 36.A)

double Days(const Instant& at) { return at.tt.jd1 + at.tt.jd2; }

bool Holds(const Apparition& a, const Instant& date) {
    return Days(a.conjunctionBefore) <= Days(date) && Days(date) <= Days(a.conjunctionAfter);
}

}  // namespace

Result<Apparition> ViewApparitionHolding(const ApparitionChoice& choice, const Settings& settings) {
    Result<Apparition> nearest = ViewApparition(choice, settings);
    if (!nearest || Holds(*nearest, choice.date)) return nearest;
    // The neighbouring opposition lies within weeks of a mean synodic period
    // away, and oppositions are more than 760 days apart: asked there, the
    // nearest is the neighbour.
    ApparitionChoice neighbour = choice;
    const double side = Days(choice.date) < Days(nearest->conjunctionBefore) ? -1.0 : 1.0;
    neighbour.date = InstantAt(DaysAfter(nearest->opposition.tt, side * MeanSynodicPeriod));
    Result<Apparition> holding = ViewApparition(neighbour, settings);
    return holding && Holds(*holding, choice.date) ? holding : nearest;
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
