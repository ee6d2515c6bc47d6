#include "apparition_view.h"

#include "transit_plan.h"

namespace kestrane {

ApparitionLimits ApparitionLimitsOf(const ApparitionChoice& choice, const Settings& settings) {
    return {choice.minimumAltitude.value_or(MinimumAltitudeOf(settings)), choice.sunLimit.value_or(SunLimitOf(settings))};
}

Result<Apparition> ViewApparition(const ApparitionChoice& choice, const Settings& settings) {
    return ApparitionNearest(choice.date, choice.site, ApparitionLimitsOf(choice, settings));
}

}  // namespace kestrane
