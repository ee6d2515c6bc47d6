#include "cm_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "civil_time.h"
#include "text_encoding.h"

namespace kestrane {

bool ReadDecimal(const std::string& text, double& value) {
    if (text.empty() || std::strspn(text.c_str(), "+-0123456789.") != text.size()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

const char CmUsage[] =
    "Usage: kestrane-cm [--at \"YYYY-MM-DD HH:MM:SS\"] [--ini PATH] [--ut-offset HOURS]\n"
    "                   [--system-zone] [--precise] [--template TEXT] [--json]\n"
    "       kestrane-cm --transits LONGITUDE|NAME [--days N] [--from \"YYYY-MM-DD HH:MM:SS\"]\n"
    "                   [--site LAT,LON] [--observable] [...]  (kestrane-cm --transits 0 --help)\n"
    "       kestrane-cm --features\n"
    "\n"
    "Prints the central meridian of Mars and what Kestrane shows for it.\n"
    "\n"
    "  --at \"YYYY-MM-DD HH:MM:SS\"\n"
    "        the local wall-clock reading to use instead of the computer's clock.\n"
    "        In the settings' zone it is taken as it stands; in the computer's zone\n"
    "        (TZ honoured) a reading in the hour that summer time skips is refused,\n"
    "        and one in the hour that the return to standard time repeats is its\n"
    "        first occurrence, in summer time\n"
    "  --ini PATH\n"
    "        the settings file to read, loaded as Kestrane loads it; it decides the\n"
    "        offset to Universal Time, the title template and the rotation direction.\n"
    "        Default: KESTRANE.INI in the working directory, or the defaults when\n"
    "        there is none. The file is never written.\n"
    "  --ut-offset HOURS\n"
    "        hours added to the local time to get Universal Time (positive west of\n"
    "        Greenwich, -24 to 24), instead of the one the settings give\n"
    "  --system-zone\n"
    "        use the computer's time zone (TZ honoured), as the SystemTimeZone setting does\n"
    "  --precise\n"
    "        use the precise ephemeris (1900 to 2100), as the PreciseEphemeris setting\n"
    "        does, and print the observer's numbers as well\n"
    "  --template TEXT\n"
    "        the title template to expand instead of the IconTitle setting\n"
    "  --json\n"
    "        print one JSON object instead of key=value lines\n"
    "  --help\n"
    "        print this help\n"
    "\n"
    "Output keys: julian_day, central_meridian, degrees_to_transit, transit_minutes,\n"
    "ut_offset_hours, frame, icon, clock_text, meridian_text, title; with the precise\n"
    "ephemeris also ephemeris, sub_earth_latitude, sub_solar_latitude,\n"
    "sub_solar_longitude, solar_longitude, phase_angle, illuminated_fraction,\n"
    "apparent_diameter (arcseconds), distance_au, light_time_minutes and\n"
    "north_pole_angle (degrees unless named otherwise).\n"
    "Exit status: 0 on success, 2 on bad input.\n";

namespace {

bool ParseFixedDigits(const char*& p, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    return true;
}

bool ParseAt(const char* text, CmOptions& options) {
    const char* p = text;
    int y, mo, d, h, mi, s;
    const bool shaped = ParseFixedDigits(p, 4, y) && *p++ == '-' && ParseFixedDigits(p, 2, mo) && *p++ == '-' &&
                        ParseFixedDigits(p, 2, d) && (*p == ' ' || *p == 'T') && *++p != '\0' &&
                        ParseFixedDigits(p, 2, h) && *p++ == ':' && ParseFixedDigits(p, 2, mi) && *p++ == ':' &&
                        ParseFixedDigits(p, 2, s) && *p == '\0';
    if (!shaped || !IsValidCivilTime(y, mo, d, h, mi, s)) return false;
    options.HasAt = true;
    options.Year = y;
    options.Month = mo;
    options.Day = d;
    options.Hour = h;
    options.Minute = mi;
    options.Second = s;
    return true;
}

bool ParseHours(const std::string& text, double& hours) {
    return ReadDecimal(text, hours) && hours >= -24.0 && hours <= 24.0;
}

}  // namespace

CmParseResult ParseCmOptions(int argc, const char* const* argv) {
    CmParseResult result;
    CmOptions& o = result.Options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.ShowHelp = true;
            continue;
        }
        if (arg == "--json") {
            o.Json = true;
            continue;
        }
        if (arg == "--system-zone") {
            o.SystemZone = true;
            continue;
        }
        if (arg == "--precise") {
            o.Precise = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        bool hasValue = false;
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        if (name != "--at" && name != "--ini" && name != "--ut-offset" && name != "--template") {
            result.Error = "unknown option '" + ControlCharactersEscaped(arg) + "' (see --help)";
            return result;
        }
        if (!hasValue) {
            // The next word is the value even when it starts with '-': --ut-offset -13.
            if (i + 1 >= argc) {
                result.Error = "option " + name + " needs a value";
                return result;
            }
            value = argv[++i];
        }
        if (name == "--at") {
            if (!ParseAt(value.c_str(), o)) {
                result.Error =
                    "--at needs an existing date and time as \"YYYY-MM-DD HH:MM:SS\", not '" + ControlCharactersEscaped(value) + "'";
                return result;
            }
        } else if (name == "--ini") {
            if (value.empty()) {
                result.Error = "--ini needs a file name";
                return result;
            }
            o.IniPath = value;
        } else if (name == "--ut-offset") {
            double hours = 0;
            if (!ParseHours(value, hours)) {
                result.Error = "--ut-offset needs a number of hours from -24 to 24, not '" + ControlCharactersEscaped(value) + "'";
                return result;
            }
            o.UtOffset = hours;
        } else {
            o.Template = value;
        }
    }
    return result;
}

}  // namespace kestrane
