#pragma once
#include <optional>

#include "apparition.h"
#include "observing_night.h"
#include "settings.h"

namespace kestrane {

// What Mars Now and kestrane-cm --apparition ask: the apparition nearest a
// date, with the nights of a site when there is one, by the run's own
// limits or else the settings'.
struct ApparitionChoice {
    Instant date;
    std::optional<ApparitionSite> site;  // its nights cut at SiteZones::noon, as the night view's are
    std::optional<double> minimumAltitude;
    std::optional<double> sunLimit;
};

ApparitionLimits ApparitionLimitsOf(const ApparitionChoice& choice, const Settings& settings);

Result<Apparition> ViewApparition(const ApparitionChoice& choice, const Settings& settings);

// What Mars Now shows: the apparition the date lies in, conjunction to
// conjunction. Near a conjunction the nearest opposition can be the other
// side's, up to some six weeks of dates a synodic period.
Result<Apparition> ViewApparitionHolding(const ApparitionChoice& choice, const Settings& settings);

// Mars Now's choice at `date`: the settings' site, cut at its SiteZones::noon.
// The zones are opened afresh from the settings, so that the choice shares
// no zone's rules with the caller's and another thread may compute it.
ApparitionChoice ApparitionChoiceOf(const Instant& date, const Settings& settings, bool computerZoneUsable);

// The moment that a date picked on the apparition shows: about the middle of
// that date's night, one the night view (CurrentNightDate at the site's
// noon) reads as that very night. Without a site, midnight after the date on `shown`.
Result<Instant> PickedNightMoment(const LocalDate& date, const std::optional<ApparitionSite>& site, const Zone& shown);

}  // namespace kestrane
