#include "mars_now.h"

#include <cmath>
#include <cstdio>

#include "angles.h"
#include "observer_texts.h"
#include "parallactic_angle.h"

namespace kestrane {

MarsNow ReadMarsNow(const MeridianReading& reading, const std::optional<ObservingSite>& site) {
    MarsNow now;
    now.local = reading.time;
    now.utc = reading.instant.utc;
    now.utc.second = std::floor(now.utc.second);
    now.timeScale = reading.instant.status;
    if (!HasTimeScales(reading.instant)) return now;
    const MarsGeometry geometry = LocateMars(reading.instant.tt);
    // In precise mode the tick has just observed this very instant.
    now.observation = reading.observed ? *reading.observed : DescribeMars(geometry);
    now.numbers = ObserverNumbersOf(geometry, *now.observation);
    if (site)
        now.fromSite = MarsNow::FromSite{*site, AltitudesFrom(reading.instant, geometry, now.numbers->sky, *site),
                                         MarsParallacticAngleFrom(reading.instant, now.numbers->sky, *site)};
    return now;
}

bool ObservableFromSite(const MarsNow::FromSite& from, double minimumAltitude, double sunLimit) {
    return from.sky.mars >= minimumAltitude && from.sky.sun < sunLimit;
}

std::string_view MarsSeason(double solarLongitude, int shownDecimals) {
    const double scale = std::pow(10.0, shownDecimals);
    const double ls = PrintableAngle(std::round(solarLongitude * scale) / scale, shownDecimals);
    if (!(ls >= 0 && ls < 360)) return "";
    static constexpr std::string_view seasons[] = {"northern spring", "northern summer", "northern autumn",
                                                   "northern winter"};
    return seasons[static_cast<int>(ls / 90.0)];
}

std::string ObservationLine(const MarsNow& now) {
    char line[320];
    const UtcReading& u = now.utc;
    const int n = std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d UT", u.year, u.month, u.day, u.hour,
                                u.minute);
    if (!now.observation) return std::string(line, n) + "  (no precise ephemeris outside 1900-2100)";
    const MarsObservation& o = *now.observation;
    std::snprintf(line + n, sizeof line - n,
                  "  CM %.1f\u00B0  De %+.1f\u00B0  Ds %+.1f\u00B0  SSL %.1f\u00B0  Ls %.1f\u00B0 (%s)"
                  "  D %.1f\"  phase %.1f\u00B0  k %.1f%%  \u0394 %.3f au  LT %.2f min  P %.1f\u00B0",
                  PrintableAngle(o.centralMeridian, 1), o.subEarthLatitude, o.subSolarLatitude,
                  PrintableAngle(o.subSolarLongitude, 1), PrintableAngle(o.solarLongitude, 1),
                  std::string(MarsSeason(o.solarLongitude, 1)).c_str(), o.apparentDiameter, o.phaseAngle,
                  o.illuminatedFraction * 100.0, o.distance, o.lightTimeMinutes, PrintableAngle(o.northPolePositionAngle, 1));
    std::string text = line;
    if (const auto& n = now.numbers) {
        std::snprintf(line, sizeof line,
                      "  Q %.1f\u00B0  RA %s  Dec %s  elong %.1f\u00B0 %s  mag %+.2f  MY %d  LTST %s",
                      PrintableAngle(n->sky.defectPositionAngle, 1), RightAscensionText(n->sky.marsRightAscension).c_str(),
                      DeclinationText(n->sky.marsDeclination).c_str(), n->sky.elongation,
                      std::string(ElongationSideName(n->sky.side)).c_str(), n->magnitude, n->marsYear,
                      ClockText(n->localTrueSolarTime).c_str());
        text += line;
    }
    if (const auto& s = now.fromSite) {
        std::snprintf(line, sizeof line, "  alt %.1f\u00B0 (true %.1f\u00B0)  Sun %.1f\u00B0  q %.1f\u00B0",
                      s->sky.mars, s->sky.marsGeometric, s->sky.sun, s->parallacticAngle);
        text += line;
    }
    return text;
}

}  // namespace kestrane
