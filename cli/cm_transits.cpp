#include "cm_transits.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cm_options.h"
#include "cm_report.h"
#include "json_writer.h"
#include "mars_features.h"
#include "next_window.h"
#include "text_encoding.h"
#include "plan_export.h"
#include "save_plan.h"
#include "observing_night.h"
#include "transit_plan.h"

namespace kestrane {

namespace {

CmResult ListFeatures(bool asJson) {
    if (asJson) {
        JsonWriter json;
        json.beginArray(JsonWriter::Layout::EntryPerLine);
        for (const MarsFeature& f : ClassicalFeatures()) {
            json.beginObject().key("name").string(f.name).key("longitude").shortestNumber(f.westLongitude);
            json.key("latitude").shortestNumber(f.latitude).endObject();
        }
        return {0, json.endArray().text() + "\n", {}};
    }
    std::string out = "# Classical albedo features: centre, west longitude and latitude, degrees;\n"
                      "# after the IAU Gazetteer of Planetary Nomenclature (rounded)\n";
    char line[160];
    for (const MarsFeature& f : ClassicalFeatures()) {
        std::snprintf(line, sizeof line, "%-20.*s %5.0f W %5.0f\n", static_cast<int>(f.name.size()), f.name.data(),
                      f.westLongitude, f.latitude);
        out += line;
    }
    return {0, out, {}};
}

}  // namespace

Result<CmTarget> ReadCmTarget(const std::string& text, const std::string& option) {
    CmTarget target;
    if (ReadDecimal(text, target.westLongitude)) {
        if (target.westLongitude < 0 || target.westLongitude > 360)
            return Failure{option + " needs a west longitude from 0 to 360, not '" + ControlCharactersEscaped(text) + "'"};
        return target;
    }
    const auto feature = FindFeature(text);
    if (!feature)
        return Failure{"no feature named '" + ControlCharactersEscaped(text) + "' (kestrane-cm --features lists them)"};
    return CmTarget{feature->westLongitude, std::string(feature->name)};
}

Result<std::optional<ObservingSite>> ChosenSite(const CmOptions& options, const Settings& settings) {
    if (!options.site) return SiteOf(settings);
    const auto site = ReadSite(*options.site);
    if (!site)
        return Failure{"--site needs LAT,LON in degrees (latitude -90 to 90, east longitude -180 to 360), not '" +
                       ControlCharactersEscaped(*options.site) + "'"};
    return std::optional<ObservingSite>(site);
}

CmResult RunTransits(const CmOptions& options, const Clock& clock) {
    if (options.showHelp) return {0, TransitsUsage, {}};
    if (options.command == CmCommand::Features) return ListFeatures(options.json);

    const Result<CmTarget> target = ReadCmTarget(*options.target, "--transits");
    if (!target) return CmFailure(target.reason());
    const double longitude = target->westLongitude;
    const std::string& featureName = target->featureName;

    const Result<CmRun> run = PrepareCmRun(options, clock);
    if (!run) return CmFailure(run.reason());
    const Settings& settings = run->settings;

    TransitPlanRequest request;
    request.from = run->zone.LocalOf(run->instant).clock;
    request.westLongitude = longitude;
    request.days = options.days;
    request.minimumAltitude = options.minimumAltitude ? *options.minimumAltitude : MinimumAltitudeOf(settings);
    if (options.within) request.withinDegrees = *options.within;
    request.sunLimit = options.sunLimit ? *options.sunLimit : SunLimitOf(settings);
    const auto site = ChosenSite(options, settings);
    if (!site) return CmFailure(site.reason());
    request.site = *site;
    if (options.observableOnly && !request.site) return CmFailure("--observable needs a site (--site or the settings' site)");
    // The plan reads local times in the site's zone, else the settings' own,
    // which may change its offset within the plan; a fixed offset stays fixed.
    const Zone clockZone = options.utOffset || options.zoneName ? run->zone : ZoneOf(settings);
    const Zone zone = request.site ? ZonesOfSite(*request.site, run->siteZone, clockZone).shown : clockZone;
    // A time given is read on the clock the plan is shown on.
    request.from = options.at ? *options.at : zone.LocalOf(run->instant).clock;
    const Result<TransitPlan> plan = PlanTransits(request, zone);
    if (!plan) return CmFailure(plan.reason());

    using Layout = JsonWriter::Layout;
    JsonWriter json;
    json.beginArray(Layout::EntryPerLine);
    std::string table;
    char line[200];
    for (const PlannedTransit& row : plan->transits) {
        // A transit counts by its window, which may open hours before or after it.
        if (options.observableOnly && !HasObservableWindow(row)) continue;
        const std::string ut = FormatReading(UtcToSecond(row.instant)),
                          local = FormatReading(LocalReadingOf(*plan, row.instant));
        json.beginObject().key("ut").string(ut).key("local").string(local);
        if (!zone.name().empty()) json.key("zone").string(zone.name());
        json.key("longitude").number(longitude, 6);
        std::snprintf(line, sizeof line, "%s UT  %s local", ut.c_str(), local.c_str());
        table += line;
        if (row.sky) {
            json.key("altitude").number(row.sky->mars, 3).key("altitude_geometric").number(row.sky->marsGeometric, 3);
            json.key("sun_altitude").number(row.sky->sun, 3).key("observable").boolean(row.observable);
            std::snprintf(line, sizeof line, "  Mars %6.2f  Sun %6.2f%s", row.sky->mars, row.sky->sun,
                          row.observable ? "  observable" : "");
            table += line;
        }
        table += "\n";
        if (options.within) {
            json.key("windows").beginArray();
            for (const FeatureWindow& w : row.windows) {
                const std::string from = FormatReading(UtcToSecond(w.from)), to = FormatReading(UtcToSecond(w.to)),
                                  best = FormatReading(UtcToSecond(w.best));
                json.beginObject().key("from").string(from).key("to").string(to).key("best").string(best);
                json.key("best_local").string(FormatReading(LocalReadingOf(*plan, w.best))).key("best_altitude");
                if (w.bestAltitude) json.number(*w.bestAltitude, 3);
                else json.null();
                json.key("best_distance").number(w.bestDistance, 3).endObject();
                std::snprintf(line, sizeof line, "    window %s to %s UT, best %s UT", from.c_str(), to.c_str(), best.c_str());
                table += line;
                if (w.bestAltitude) {
                    std::snprintf(line, sizeof line, " (Mars %.2f, %.2f from the C.M.)", *w.bestAltitude,
                                  w.bestDistance);
                    table += line;
                }
                table += "\n";
            }
            if (row.windows.empty() && request.site) table += "    no window: never within reach while Mars is up in the dark\n";
            json.endArray();
        }
        json.endObject();
    }
    json.endArray();
    std::snprintf(line, sizeof line, "# Transits of %.6f W%s%s%s over the central meridian, %d day%s from %s local\n",
                  longitude, featureName.empty() ? "" : " (", featureName.c_str(), featureName.empty() ? "" : ")",
                  options.days, options.days == 1 ? "" : "s", FormatReading(request.from).c_str());
    std::string out = options.json ? json.text() + "\n" : line + table;

    // Nothing to list or to write is said with the next window, and leaves
    // no file: an empty calendar is not one RFC 5545 allows.
    // The settings' site has its name; coordinates typed with --site have none.
    const std::string siteName = request.site && !options.site ? Windows1252ToUtf8(settings.siteName.c_str()) : "";
    PlanExportContext context{request, featureName, options.observableOnly, siteName};
    const bool anyWindow = HasCalendarEvents(*plan);
    const bool anyListed = HasCsvRecords(*plan, context);
    std::string empty;
    if (!anyListed || (options.icsPath && !anyWindow)) {
        const auto next = NextWindowAfterPlan(request, zone);
        if (!next) return CmFailure(next.reason());
        empty = EmptyPlanText(request, *next, zone);
        if (!anyListed && !options.json) out += empty + "\n";
        empty[0] = 'n';  // it follows "FILE not written: "
    }
    const auto notWritten = [&](const std::string& path) {
        return CmResult{2, out, run->note + CmFailure(ControlCharactersEscaped(path) + " not written: " + empty).err};
    };
    if (options.icsPath && !anyWindow) return notWritten(*options.icsPath);
    if (options.csvPath && !anyListed) return notWritten(*options.csvPath);

    if (options.icsPath) {
        // DTSTAMP is when the file is made: the clock's own offset, where it
        // knows one, places its reading, whatever zone the plan is read in.
        const CivilTime reading = clock.Now();
        const Result<Instant> now = reading.utcOffsetSeconds
                                        ? Zone::FixedOffset(-*reading.utcOffsetSeconds / 3600.0).InstantOf(reading)
                                        : clockZone.InstantOf(reading);
        const auto ics = PlanICalendar(*plan, context, now ? *now : run->instant);
        if (!ics) return CmFailure(ics.reason());
        const auto saved = SaveExportFile(*options.icsPath, *ics);
        if (!saved) return CmFailure(saved.reason());
    }
    if (options.csvPath) {
        const auto saved = SaveExportFile(*options.csvPath, PlanCsv(*plan, context));
        if (!saved) return CmFailure(saved.reason());
    }
    return {0, out, run->note};
}

}  // namespace kestrane
