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

}  // namespace kestrane
