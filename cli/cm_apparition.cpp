#include "cm_apparition.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "angles.h"
#include "apparition_view.h"
#include "cm_transits.h"
#include "json_writer.h"
#include "meridian_model.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

std::string Utc(const Instant& instant) { return FormatReading(UtcToSecond(instant)); }

std::string DateText(const Instant& instant) { return Utc(instant).substr(0, 10); }

// An event in the table, in its words.
struct NamedEvent {
    const char* label;
    const Instant* at;
};

std::string ApparitionJson(const Apparition& a) {
    using Layout = JsonWriter::Layout;
    JsonWriter json;
    json.beginObject(Layout::EntryPerLine);
    json.key("opposition").string(Utc(a.opposition));
    json.key("closest_approach").string(Utc(a.closestApproach));
    json.key("closest_distance_au").number(a.closestDistance, 6);
    json.key("largest_diameter").number(a.largestDiameter, 3);
    json.key("brightest_magnitude").number(a.brightestMagnitude, 2);
    json.key("conjunction_before").string(Utc(a.conjunctionBefore));
    json.key("conjunction_after").string(Utc(a.conjunctionAfter));
    json.key("stationary").beginArray().string(Utc(a.stationary[0])).string(Utc(a.stationary[1])).endArray();
    json.key("perihelion").string(Utc(a.perihelion));
    json.key("seasons").beginArray(Layout::EntryPerLine);
    for (const SeasonStart& s : a.seasons)
        json.beginObject().key("solar_longitude").shortestNumber(s.solarLongitude).key("at").string(Utc(s.at)).endObject();
    json.endArray();
    json.key("days").beginArray(Layout::EntryPerLine);
    for (const ApparitionDay& d : a.days) {
        json.beginObject().key("date").string(DateText(d.at));
        json.key("apparent_diameter").number(d.apparentDiameter, 3);
        json.key("sub_earth_latitude").number(d.subEarthLatitude, 3);
        json.key("sub_solar_latitude").number(d.subSolarLatitude, 3);
        json.key("solar_longitude").number(d.solarLongitude, 3);
        json.key("magnitude").number(d.magnitude, 2);
        json.key("elongation").number(d.elongation, 3);
        json.key("distance_au").number(d.distance, 6);
        if (d.night) {
            json.key("transit_altitude");
            if (d.night->transitAltitude) json.number(*d.night->transitAltitude, 3);
            else json.null();
            json.key("observable_hours").number(d.night->observableHours, 3);
            json.key("longitudes_seen").beginArray();
            for (const TurnedBand& b : d.night->longitudesSeen)
                json.beginArray().number(b.from, 3).number(b.to, 3).endArray();
            json.endArray();
        }
        json.endObject();
    }
    json.endArray();
    return json.endObject().text() + "\n";
}

std::string Bands(const std::vector<TurnedBand>& bands) {
    std::string out;
    char text[40];
    for (const TurnedBand& b : bands) {
        std::snprintf(text, sizeof text, "%s%.0f-%.0f", out.empty() ? "" : ", ", PrintableAngle(b.from, 0),
                      PrintableAngle(b.to, 0));
        out += text;
    }
    return out.empty() ? "none" : out;
}

std::string ApparitionText(const Apparition& a, const std::optional<ObservingSite>& site) {
    char line[240];
    std::string out = "# The apparition of Mars, UTC\n";
    NamedEvent events[] = {
        {"Conjunction", &a.conjunctionBefore}, {"Stationary", &a.stationary[0]},
        {"Opposition", &a.opposition},         {"Closest approach", &a.closestApproach},
        {"Stationary", &a.stationary[1]},      {"Perihelion", &a.perihelion},
        {"Brightest", &a.brightestAt},         {"Conjunction", &a.conjunctionAfter},
    };
    std::stable_sort(std::begin(events), std::end(events), [](const NamedEvent& x, const NamedEvent& y) {
        return SecondsBetween(x.at->tt, y.at->tt) > 0;
    });
    for (const NamedEvent& e : events) {
        std::snprintf(line, sizeof line, "%-18s %s\n", e.label, Utc(*e.at).c_str());
        out += line;
    }
    std::snprintf(line, sizeof line, "%-18s %.6f au, %.2f\"\n%-18s %.2f\n", "Closest distance", a.closestDistance,
                  a.largestDiameter, "Brightest mag.", a.brightestMagnitude);
    out += line;
    out += "# Seasons (Ls)\n";
    for (const SeasonStart& s : a.seasons) {
        std::snprintf(line, sizeof line, "Ls %3.0f            %s\n", s.solarLongitude, Utc(s.at).c_str());
        out += line;
    }
    out += "# A day a week at 0h UT: diameter (\"), De, Ds, Ls, magnitude, elongation, distance (au)";
    out += site ? "; transit altitude, hours observable, west longitudes seen\n" : "\n";
    for (std::size_t k = 0; k < a.days.size(); k += 7) {
        const ApparitionDay& d = a.days[k];
        std::snprintf(line, sizeof line, "%s %6.2f %6.2f %6.2f %6.2f %5.2f %6.2f %6.3f", DateText(d.at).c_str(),
                      d.apparentDiameter, d.subEarthLatitude, d.subSolarLatitude, d.solarLongitude, d.magnitude,
                      d.elongation, d.distance);
        out += line;
        if (d.night) {
            if (d.night->transitAltitude) std::snprintf(line, sizeof line, "  %6.2f", *d.night->transitAltitude);
            else std::snprintf(line, sizeof line, "  %6s", "none");
            out += line;
            std::snprintf(line, sizeof line, " %5.2f  %s", d.night->observableHours, Bands(d.night->longitudesSeen).c_str());
            out += line;
        }
        out += "\n";
    }
    return out;
}

}  // namespace

CmResult RunApparition(const CmOptions& options, const Clock& clock) {
    if (options.showHelp) return {0, ApparitionUsage, {}};
    const CivilTime& d = *options.apparitionDate;
    const Result<Instant> date = InstantFromUtc({d.year, d.month, d.day, 0, 0, 0.0});
    if (!date) return CmFailure("--apparition names " + date.reason());

    const Result<CmRun> run = PrepareCmRun(options, clock);
    if (!run) return CmFailure(run.reason());
    const auto site = ChosenSite(options, run->settings);
    if (!site) return CmFailure(site.reason());

    ApparitionChoice choice{*date, std::nullopt, options.minimumAltitude, options.sunLimit};
    if (*site) {
        // The nights are those of --night: from the site's noon.
        const Zone clockZone = options.utOffset || options.zoneName ? run->zone : ZoneOf(run->settings);
        choice.site = ApparitionSite{**site, ZonesOfSite(**site, run->siteZone, clockZone).noon};
    }
    const Result<Apparition> apparition = ViewApparition(choice, run->settings);
    if (!apparition) return CmFailure("--apparition: " + apparition.reason());
    return {0, options.json ? ApparitionJson(*apparition) : ApparitionText(*apparition, *site), run->note};
}

}  // namespace kestrane
