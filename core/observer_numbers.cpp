#include "observer_numbers.h"

#include <erfa.h>

#include "mars_magnitude.h"
#include "mars_solar_time.h"
#include "mars_year.h"

namespace kestrane {

ObserverNumbers ObserverNumbersOf(const MarsGeometry& geometry, const MarsObservation& o) {
    ObserverNumbers n;
    n.sky = ApparentPlacesOf(geometry);
    MarsGeometry g = geometry;  // ERFA takes its vectors by non-const pointer
    n.magnitude = MarsMagnitude({eraPm(g.sunFromMars.data()), o.distance, o.phaseAngle, o.centralMeridian,
                                 o.subSolarLongitude, o.solarLongitude});
    const TerrestrialTime emitted = DaysAfter(g.observed, -g.lightTimeDays);
    n.marsYear = MarsYearAt(emitted, o.solarLongitude);
    n.localTrueSolarTime = LocalTrueSolarTime(MarsSolarTimeAt(emitted), o.centralMeridian);
    return n;
}

Result<ObserverNumbers> ObserverNumbersAt(const Instant& instant) {
    if (!HasTimeScales(instant)) return Failure{OutsidePreciseYears};
    const MarsGeometry g = LocateMars(instant.tt);
    return ObserverNumbersOf(g, DescribeMars(g));
}

}  // namespace kestrane
