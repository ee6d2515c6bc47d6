#include "night_view.h"

#include <cmath>

#include "mars_observation.h"
#include "meridian_crossing.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

constexpr double MarginSeconds = 3600;


}  // namespace

Result<NightRequest> NightRequestOf(const NightChoice& choice, const Settings& settings, const Instant& now,
                                    const SiteZones& zones) {
    NightRequest request;
    request.site = choice.site;
    request.minimumAltitude = choice.minimumAltitude.value_or(MinimumAltitudeOf(settings));
    request.sunLimit = choice.sunLimit.value_or(SunLimitOf(settings));
    request.target = choice.target;
    if (choice.date) {
        request.date = *choice.date;
        return request;
    }
    const Result<LocalDate> current = CurrentNightDate(now, choice.site, zones.noon);
    if (!current) return current.failure();
    request.date = *current;
    return request;
}

Result<NightView> ViewNight(const NightRequest& request, const SiteZones& zones) {
    Result<Night> night = ComputeNight(request, zones.noon);
    const Zone& zone = zones.shown;
    if (!night) return night.failure();
    NightView view;
    view.night = std::move(*night);
    const Night& n = view.night;
    view.from = n.begin;
    view.to = n.end;
    // A zone far from the site's longitude can put the sunrise of its noon
    // to noon before the sunset: then the chart shows the whole span.
    const bool setThenRise = n.sun.set.at && n.sun.rise.at && DaysBetween(n.sun.set.at->tt, n.sun.rise.at->tt) > 0;
    if (setThenRise && SecondsBetween(n.begin.tt, n.sun.set.at->tt) > MarginSeconds)
        view.from = InstantAfter(*n.sun.set.at, -MarginSeconds);
    if (setThenRise && SecondsBetween(n.sun.rise.at->tt, n.end.tt) > MarginSeconds)
        view.to = InstantAfter(*n.sun.rise.at, MarginSeconds);

    Result<std::vector<NightSample>> samples = SampleNight(view.from, view.to, n.site, NightChartStepSeconds);
    if (!samples) return samples.failure();
    view.samples = std::move(*samples);

    // Whole local hours: the first one after the start, then an hour of UTC
    // at a time, which keeps to whole local hours across a change of the
    // clocks (by half an hour only on Lord Howe Island).
    const CivilTime start = zone.LocalOf(view.from).clock;
    const double toWhole = (60 - start.minute) * 60.0 - start.second;
    for (Instant hour = InstantAfter(view.from, toWhole); DaysBetween(hour.tt, view.to.tt) >= 0; hour = InstantAfter(hour, 3600)) {
        const Result<MarsObservation> mars = ObserveMarsAt(hour);
        if (!mars) return mars.failure();
        view.hours.push_back({hour, zone.LocalOf(hour).clock, mars->centralMeridian});
    }

    if (request.target) {
        const auto crossings = CrossingsBetween(view.from.tt, view.to.tt, request.target->westLongitude);
        if (!crossings) return crossings.failure();
        for (const TerrestrialTime& tt : *crossings) view.targetTransits.push_back(InstantAt(tt));
    }
    for (const ObservableSpan& span : n.observable)
        view.observedBands.push_back({span.centralMeridianFrom, span.centralMeridianTo});
    return view;
}

}  // namespace kestrane
