#include "cm_night.h"

#include <cmath>
#include <cstdio>

#include "cm_report.h"
#include "cm_transits.h"
#include "json_writer.h"
#include "night_summary.h"
#include "night_view.h"
#include "observing_night.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

std::string Utc(const Instant& instant) { return FormatReading(UtcToSecond(instant)); }

std::string DateText(const LocalDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

void WriteEvents(JsonWriter& json, const std::vector<KindedEvent>& events) {
    for (const KindedEvent& e : events) {
        json.key(WordsOf(e.kind).key);
        if (e.event.at) json.string(Utc(*e.event.at));
        else json.null();
    }
}

void WriteOptionalNumber(JsonWriter& json, const std::optional<double>& value, int decimals) {
    if (value) json.number(*value, decimals);
    else json.null();
}

std::string NightJson(const Night& n, const std::optional<Zone>& siteZone, bool withTarget) {
    using Layout = JsonWriter::Layout;
    JsonWriter json;
    json.beginObject(Layout::EntryPerLine).key("date").string(DateText(n.date)).key("zone");
    if (siteZone) json.string(siteZone->name());
    else json.null();
    json.key("site").beginObject().key("latitude").shortestNumber(n.site.latitude);
    json.key("longitude").shortestNumber(n.site.eastLongitude).endObject();
    json.key("sun").beginObject();
    WriteEvents(json, SunEventsOf(n));
    json.endObject().key("mars").beginObject();
    WriteEvents(json, MarsEventsOf(n));
    json.key("transit_altitude");
    WriteOptionalNumber(json, n.mars.transitAltitude, 3);
    json.endObject().key("observable").beginArray(Layout::EntryPerLine);
    for (const ObservableSpan& s : n.observable) {
        json.beginObject().key("from").string(Utc(s.from)).key("to").string(Utc(s.to));
        json.key("cm_from").number(s.centralMeridianFrom, 3).key("cm_to").number(s.centralMeridianTo, 3).endObject();
    }
    json.endArray();
    if (withTarget) {
        json.key("windows").beginArray(Layout::EntryPerLine);
        for (const FeatureWindow& w : n.windows) {
            json.beginObject().key("from").string(Utc(w.from)).key("to").string(Utc(w.to));
            json.key("best").string(Utc(w.best)).key("best_altitude");
            WriteOptionalNumber(json, w.bestAltitude, 3);
            json.endObject();
        }
        json.endArray();
    }
    return json.endObject().text() + "\n";
}

std::string LocalClock(const Instant& instant, const Zone& zone) {
    const CivilTime t = zone.LocalOf(instant).clock;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

std::string EventLines(const std::vector<KindedEvent>& events, const Zone& zone) {
    std::string out;
    char line[160];
    for (const KindedEvent& e : events) {
        const std::string label(WordsOf(e.kind).label);
        if (e.event.at)
            std::snprintf(line, sizeof line, "%-18s %s UT  %s local\n", label.c_str(), Utc(*e.event.at).c_str(),
                          LocalClock(*e.event.at, zone).c_str());
        else
            std::snprintf(line, sizeof line, "%-18s none: %s\n", label.c_str(),
                          std::string(AbsenceClause(e.kind, e.event.absence)).c_str());
        out += line;
    }
    return out;
}

std::string NightText(const Night& n, const Zone& zone, bool siteZoneKnown, const CmTarget* target, double within) {
    char line[240];
    const std::string span = siteZoneKnown ? "noon to noon in " + zone.name() : "local mean noon to noon";
    std::snprintf(line, sizeof line, "# The night of %s at %.4f %s, %.4f %s, %s\n", DateText(n.date).c_str(),
                  std::fabs(n.site.latitude), n.site.latitude < 0 ? "S" : "N", std::fabs(n.site.eastLongitude),
                  n.site.eastLongitude < 0 ? "W" : "E", span.c_str());
    std::string out = line;
    const std::optional<std::string> targetName =
        target ? std::optional(target->featureName.empty() ? LongitudeTargetName(target->westLongitude) : target->featureName)
               : std::nullopt;
    out += NightSummaryLines(SummarizeNight(n, zone, targetName)) + "\n# The events, UT and local\n";
    out += EventLines(SunEventsOf(n), zone);
    out += EventLines(MarsEventsOf(n), zone);
    if (n.mars.transitAltitude) {
        std::snprintf(line, sizeof line, "%-18s %.2f degrees\n", "Transit altitude", *n.mars.transitAltitude);
        out += line;
    }
    std::snprintf(line, sizeof line, "# Observable: Mars at least %s degrees high, the Sun below %s degrees\n",
                  ShortestNumber(n.minimumAltitude).c_str(), ShortestNumber(n.sunLimit).c_str());
    out += line;
    if (n.observable.empty()) out += "none\n";
    for (const ObservableSpan& s : n.observable) {
        std::snprintf(line, sizeof line, "%s to %s UT  C.M. %7.3f to %7.3f\n", Utc(s.from).c_str(), Utc(s.to).c_str(),
                      s.centralMeridianFrom, s.centralMeridianTo);
        out += line;
    }
    if (target) {
        std::snprintf(line, sizeof line, "# Windows: %.6f W%s%s%s within %s degrees of the C.M. while observable\n",
                      target->westLongitude, target->featureName.empty() ? "" : " (", target->featureName.c_str(),
                      target->featureName.empty() ? "" : ")", ShortestNumber(within).c_str());
        out += line;
        if (n.windows.empty()) out += "none\n";
        for (const FeatureWindow& w : n.windows) {
            std::snprintf(line, sizeof line, "%s to %s UT  best %s UT  Mars %.2f\n", Utc(w.from).c_str(),
                          Utc(w.to).c_str(), Utc(w.best).c_str(), w.bestAltitude.value_or(0));
            out += line;
        }
    }
    return out;
}

}  // namespace

CmResult RunNight(const CmOptions& options, const Clock& clock) {
    if (options.showHelp) return {0, NightUsage, {}};
    std::optional<CmTarget> target;
    if (options.target) {
        const Result<CmTarget> read = ReadCmTarget(*options.target, "--target");
        if (!read) return CmFailure(read.reason());
        target = *read;
    }
    if (options.within && !target) return CmFailure("--within goes with --target");

    const Result<CmRun> run = PrepareCmRun(options, clock);
    if (!run) return CmFailure(run.reason());
    const auto site = ChosenSite(options, run->settings);
    if (!site) return CmFailure(site.reason());
    if (!*site) return CmFailure("--night needs a site: --site LAT,LON (or a site in the settings)");
    // The night runs from the site's noon; its times are shown in the site's
    // zone, or without one in the settings' own, as the planner shows them.
    const Zone clockZone = options.utOffset || options.zoneName ? run->zone : ZoneOf(run->settings);
    const SiteZones zones = ZonesOfSite(**site, run->siteZone, clockZone);

    // The same request and the same view of the night as Mars Now's, so
    // that the two never disagree by a second.
    NightChoice choice{**site, std::nullopt, options.minimumAltitude, options.sunLimit, std::nullopt};
    if (options.nightDate) choice.date = LocalDate{options.nightDate->year, options.nightDate->month, options.nightDate->day};
    if (target) choice.target = FeatureTarget{target->westLongitude, options.within.value_or(30.0)};
    const Result<NightRequest> request = NightRequestOf(choice, run->settings, run->instant, zones);
    if (!request) return CmFailure(request.reason());
    const Result<NightView> view = ViewNight(*request, zones);
    if (!view) return CmFailure("--night " + DateText(request->date) + ": " + view.reason());
    const Night& night = view->night;
    return {0,
            options.json ? NightJson(night, run->siteZone, target.has_value())
                         : NightText(night, zones.shown, run->siteZone.has_value(), target ? &*target : nullptr,
                                     options.within.value_or(30.0)),
            run->note};
}

}  // namespace kestrane
