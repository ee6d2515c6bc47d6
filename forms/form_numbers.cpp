/*
 * Gathers one moment's Mars numbers into a LogNumbers: the moment is checked first, then the
 * geometry feeds the description, and both feed the observer's numbers.
 */
#include "form_numbers.h"

#include "mars_observation.h"
#include "observer_numbers.h"

namespace kestrane {

Result<LogNumbers> FormNumbersAt(const Instant& instant, const std::optional<ObservingSite>& site) {
    // Comes before instant.tt is read below: an instant without time scales leaves here as a
    // Failure.
    if (!HasTimeScales(instant)) return Failure{OutsidePreciseYears};
    const MarsGeometry geometry = LocateMars(instant.tt);
    const MarsObservation o = DescribeMars(geometry);
    const ObserverNumbers more = ObserverNumbersOf(geometry, o);
    LogNumbers n;
    n.centralMeridian = o.centralMeridian;
    n.subEarthLatitude = o.subEarthLatitude;
    n.subSolarLatitude = o.subSolarLatitude;
    n.solarLongitude = o.solarLongitude;
    n.apparentDiameter = o.apparentDiameter;
    n.phaseAngle = o.phaseAngle;
    n.illuminatedFraction = o.illuminatedFraction;
    n.northPolePositionAngle = o.northPolePositionAngle;
    n.defectPositionAngle = more.sky.defectPositionAngle;
    n.magnitude = more.magnitude;
    // Without a site both altitudes stay unset, and the other numbers are the same.
    if (site) {
        const SkyAltitudes altitudes = AltitudesAt(instant, *site);
        n.marsAltitude = altitudes.mars;
        n.sunAltitude = altitudes.sun;
    }
    return n;
}

}  // namespace kestrane
