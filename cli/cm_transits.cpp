#include "cm_transits.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cm_options.h"
#include "cm_report.h"
#include "mars_features.h"
#include "settings_file.h"
#include "text_encoding.h"
#include "transit_plan.h"

namespace kestrane {

const char TransitsUsage[] =
    "Usage: kestrane-cm --transits LONGITUDE|NAME [--days N] [--from \"YYYY-MM-DD HH:MM:SS\"]\n"
    "                   [--site LAT,LON] [--observable] [--ini PATH] [--ut-offset HOURS]\n"
    "                   [--system-zone] [--json]\n"
    "       kestrane-cm --features [--json]\n"
    "\n"
    "Lists when a longitude of Mars (west, 0 to 360) or a classical albedo feature\n"
    "crosses the central meridian, on the precise ephemeris (1900 to 2100).\n"
    "\n"
    "  --days N      the days to cover, 1 to 366 (default 7)\n"
    "  --from TIME   the local reading to start from (default now), read as --at is\n"
    "  --site LAT,LON\n"
    "                the observer's latitude and east longitude in degrees, instead\n"
    "                of the settings' site: each transit then shows the altitudes of\n"
    "                Mars and the Sun\n"
    "  --observable  only the transits with Mars at the settings' minimum altitude\n"
    "                or higher and the Sun below -6 degrees (needs a site)\n"
    "  --features    the gazetteer of classical albedo features the names come from\n";

namespace {

struct TransitOptions {
    bool features = false;
    bool observableOnly = false;
    std::optional<std::string> target;
    std::optional<std::string> days;
    std::optional<std::string> site;
    std::vector<std::string> rest;  // for kestrane-cm's own parser; --from goes there as --at
};

// Splits off the planner's options; "--name=value" and "--name value" alike.
std::optional<std::string> Split(const std::vector<std::string>& arguments, TransitOptions& o) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--features") {
            o.features = true;
            continue;
        }
        if (arg == "--observable") {
            o.observableOnly = true;
            continue;
        }
        if (arg == "--at" || arg.rfind("--at=", 0) == 0) return "--at does not go with --transits: use --from";
        const std::size_t eq = arg.find('=');
        const std::string name = arg.rfind("--", 0) == 0 && eq != std::string::npos ? arg.substr(0, eq) : arg;
        if (name != "--transits" && name != "--days" && name != "--site" && name != "--from") {
            o.rest.push_back(arg);
            continue;
        }
        std::string value;
        if (name != arg) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return "option " + name + " needs a value";
        }
        if (name == "--transits") o.target = value;
        if (name == "--days") o.days = value;
        if (name == "--site") o.site = value;
        if (name == "--from") {
            o.rest.push_back("--at");
            o.rest.push_back(value);
        }
    }
    return std::nullopt;
}

std::optional<ObservingSite> ReadSite(const std::string& text) {
    const std::size_t comma = text.find(',');
    double latitude = 0, longitude = 0;
    if (comma == std::string::npos || !ReadDecimal(text.substr(0, comma), latitude) ||
        !ReadDecimal(text.substr(comma + 1), longitude) || std::fabs(latitude) > 90 || longitude < -180 ||
        longitude > 360)
        return std::nullopt;
    if (longitude > 180) longitude -= 360;
    return ObservingSite{latitude, longitude};
}

CmResult ListFeatures(bool json) {
    std::string out;
    char line[160];
    if (json) out += "[";
    bool first = true;
    for (const MarsFeature& f : ClassicalFeatures()) {
        if (json) {
            std::snprintf(line, sizeof line, "%s\n  {\"name\": %s, \"longitude\": %g, \"latitude\": %g}",
                          first ? "" : ",", JsonString(f.name).c_str(), f.westLongitude, f.latitude);
        } else {
            std::snprintf(line, sizeof line, "%-20.*s %5.0f W %5.0f\n", static_cast<int>(f.name.size()),
                          f.name.data(), f.westLongitude, f.latitude);
        }
        out += line;
        first = false;
    }
    if (json) out += "\n]\n";
    else
        out = "# Classical albedo features: centre, west longitude and latitude, degrees;\n"
              "# after the IAU Gazetteer of Planetary Nomenclature (rounded)\n" + out;
    return {0, out, {}};
}

}  // namespace

bool AsksForTransits(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (a == "--features" || a == "--transits" || a.rfind("--transits=", 0) == 0) return true;
    return false;
}

CmResult RunTransits(const std::vector<std::string>& arguments, const Clock& clock) {
    TransitOptions t;
    if (const auto problem = Split(arguments, t)) return CmFailure(*problem);
    std::vector<const char*> argv = {"kestrane-cm"};
    for (const std::string& argument : t.rest) argv.push_back(argument.c_str());
    CmParseResult parsed = ParseCmOptions(static_cast<int>(argv.size()), argv.data());
    if (!parsed.Error.empty()) {
        // Its --at is our --from.
        if (parsed.Error.rfind("--at ", 0) == 0) parsed.Error.replace(0, 4, "--from");
        return CmFailure(parsed.Error);
    }
    const CmOptions& options = parsed.Options;
    if (options.ShowHelp) return {0, TransitsUsage, {}};
    if (t.features) return ListFeatures(options.Json);
    if (!t.target) return CmFailure("--transits needs a longitude or a feature's name");

    double longitude = 0;
    std::string featureName;
    if (ReadDecimal(*t.target, longitude)) {
        if (longitude < 0 || longitude > 360)
            return CmFailure("--transits needs a west longitude from 0 to 360, not '" + ControlCharactersEscaped(*t.target) + "'");
    } else if (const auto feature = FindFeature(*t.target)) {
        longitude = feature->westLongitude;
        featureName = feature->name;
    } else {
        return CmFailure("no feature named '" + ControlCharactersEscaped(*t.target) + "' (kestrane-cm --features lists them)");
    }
    int days = 7;
    if (t.days) {
        double n = 0;
        if (!ReadDecimal(*t.days, n) || n != std::floor(n) || n < 1 || n > 366)
            return CmFailure("--days needs a whole number from 1 to 366, not '" + ControlCharactersEscaped(*t.days) + "'");
        days = static_cast<int>(n);
    }

    Settings settings;
    if (const auto problem = LoadCmSettings(options.IniPath, settings)) return CmFailure(*problem);
    if (options.SystemZone) settings.systemTimeZone = 1;
    const CivilTime from = CmReading(options, clock);
    if (const auto problem = ComputerZoneProblem(settings, options, from, "--from")) return CmFailure(*problem);

    TransitPlanRequest request;
    request.from = from;
    request.westLongitude = longitude;
    request.days = days;
    request.site = SiteOf(settings);
    request.minimumAltitude = settings.siteMinimumAltitude;
    if (t.site) {
        request.site = ReadSite(*t.site);
        if (!request.site)
            return CmFailure("--site needs LAT,LON in degrees (latitude -90 to 90, east longitude -180 to 360), not '" +
                             ControlCharactersEscaped(*t.site) + "'");
    }
    if (t.observableOnly && !request.site) return CmFailure("--observable needs a site (--site or the settings' site)");
    const TransitPlan plan = PlanTransits(request, {settings, options.UtOffset});
    if (!plan.inRange) return CmFailure("the precise ephemeris covers 1900 to 2100 (UTC) only");

    std::string out;
    char line[200];
    if (options.Json) out += "[";
    bool first = true;
    for (const PlannedTransit& row : plan.transits) {
        if (t.observableOnly && !row.observable) continue;
        const std::string ut = FormatReading(row.utc), local = FormatReading(row.local);
        if (options.Json) {
            std::snprintf(line, sizeof line, "%s\n  {\"ut\": \"%s\", \"local\": \"%s\", \"longitude\": %.6f", first ? "" : ",",
                          ut.c_str(), local.c_str(), longitude);
            out += line;
            if (row.sky) {
                std::snprintf(line, sizeof line, ", \"altitude\": %.3f, \"sun_altitude\": %.3f, \"observable\": %s",
                              row.sky->mars, row.sky->sun, row.observable ? "true" : "false");
                out += line;
            }
            out += "}";
        } else {
            std::snprintf(line, sizeof line, "%s UT  %s local", ut.c_str(), local.c_str());
            out += line;
            if (row.sky) {
                std::snprintf(line, sizeof line, "  Mars %6.2f  Sun %6.2f%s", row.sky->mars, row.sky->sun,
                              row.observable ? "  observable" : "");
                out += line;
            }
            out += "\n";
        }
        first = false;
    }
    if (options.Json) {
        out += first ? "]\n" : "\n]\n";
    } else {
        std::snprintf(line, sizeof line, "# Transits of %.6f W%s%s%s over the central meridian, %d day%s from %s local\n",
                      longitude, featureName.empty() ? "" : " (", featureName.c_str(), featureName.empty() ? "" : ")",
                      days, days == 1 ? "" : "s", FormatReading(from).c_str());
        out = line + out;
    }
    return {0, out, {}};
}

}  // namespace kestrane
