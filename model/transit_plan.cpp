#include "transit_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "meridian_crossing.h"
#include "meridian_model.h"
#include "system_zone.h"
#include "zones.h"

namespace kestrane {

std::optional<ObservingSite> SiteOf(const Settings& s) {
    if (!s.siteKnown || std::abs(s.siteLatitude) > 9000 || std::abs(s.siteLongitude) > 18000) return std::nullopt;
    return ObservingSite{s.siteLatitude / 100.0, s.siteLongitude / 100.0};
}

double UtOffsetHoursAt(const Settings& settings, const CivilTime& local) {
    if (settings.systemTimeZone) return SystemZoneUtOffsetHours(local);
    return ComputeUtOffset(ZoneChoiceOf(settings), local).hours;
}

CivilTime LocalReadingOf(const UtcReading& utc, const LocalZone& zone) {
    const auto utcSeconds = WallClockSeconds(MakeCivilTime(utc.year, utc.month, utc.day, utc.hour, utc.minute,
                                                           std::min(59, static_cast<int>(utc.second))));
    const auto at = [&](double offsetHours) {
        return CivilTimeFromWallClockSeconds(utcSeconds - static_cast<std::int64_t>(std::lround(offsetHours * 3600)));
    };
    if (zone.fixedUtOffsetHours) return at(*zone.fixedUtOffsetHours);
    // The offset belongs to the local reading, which it decides: guess with
    // the offset at the UTC reading, then take the offset where that lands.
    CivilTime local = at(UtOffsetHoursAt(zone.settings, at(0)));
    return at(UtOffsetHoursAt(zone.settings, local));
}

TransitPlan PlanTransits(const TransitPlanRequest& request, const LocalZone& zone) {
    TransitPlan plan;
    const double startOffset =
        zone.fixedUtOffsetHours ? *zone.fixedUtOffsetHours : UtOffsetHoursAt(zone.settings, request.from);
    const TimeConversion start = TerrestrialTimeFromUtc(UtcOf(request.from, startOffset));
    if (!HasTime(start.status)) return plan;
    plan.inRange = true;

    // The precise ephemeris ends with its last year.
    const TimeConversion end = TerrestrialTimeFromUtc({LastPreciseYear, 12, 31, 23, 59, 59.0});
    double days = std::clamp(request.days, 1, 366);
    days = std::min(days, (end.tt.jd1 - start.tt.jd1) + (end.tt.jd2 - start.tt.jd2));
    const TerrestrialTime until = {start.tt.jd1, start.tt.jd2 + days};

    for (const TerrestrialTime& t : CrossingsBetween(start.tt, until, request.westLongitude)) {
        PlannedTransit row;
        const ClocksAt clocks = ClocksOf(t);
        row.utc = clocks.utcToSecond;
        row.local = LocalReadingOf(row.utc, zone);
        row.julianDateTt = t.jd1 + t.jd2;
        if (request.site) {
            row.sky = AltitudesAt(t, clocks.ut1Jd1, clocks.ut1Jd2, *request.site);
            row.observable = row.sky->mars >= request.minimumAltitude && row.sky->sun < SunDownAltitude;
        }
        plan.transits.push_back(row);
    }
    return plan;
}

std::string FormatReading(const CivilTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string FormatReading(const UtcReading& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  static_cast<int>(t.second));
    return text;
}

}  // namespace kestrane
