#include "cm_options.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "settings.h"
#include "text_encoding.h"

namespace kestrane {

bool ReadDecimal(const std::string& text, double& value) {
    if (text.empty() || std::strspn(text.c_str(), "+-0123456789.") != text.size()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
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

const char CmUsage[] =
    "Usage: kestrane-cm [--at \"YYYY-MM-DD HH:MM:SS\"] [--ini PATH] [--ut-offset HOURS]\n"
    "                   [--system-zone] [--precise | --classic] [--site LAT,LON]\n"
    "                   [--template TEXT] [--json]\n"
    "       kestrane-cm --transits LONGITUDE|NAME [--days N] [--from \"YYYY-MM-DD HH:MM:SS\"]\n"
    "                   [--site LAT,LON] [--min-altitude DEGREES] [--observable] [...]\n"
    "                   (kestrane-cm --transits 0 --help)\n"
    "       kestrane-cm --night [YYYY-MM-DD] --site LAT,LON [--min-altitude DEG]\n"
    "                   [--target LONGITUDE|NAME] [--within DEG] [--json] (--night --help)\n"
    "       kestrane-cm --features [--json]\n"
    "       kestrane-cm --log-add --at \"YYYY-MM-DD HH:MM:SS\" [...] (--log-add --help)\n"
    "       kestrane-cm --log-list [--from DATE] [--to DATE] [--json | --csv]\n"
    "       kestrane-cm --blank-forms [YYYY-MM-DD] --site LAT,LON [--every MINUTES]\n"
    "                   --output FILE.pdf (kestrane-cm --blank-forms --help)\n"
    "       kestrane-cm --apparition YYYY-MM-DD [--site LAT,LON] [--json]\n"
    "                   (kestrane-cm --apparition --help)\n"
    "\n"
    "Prints the central meridian of Mars and what Kestrane shows for it.\n"
    "\n"
    "Settings: the file --ini names; else KESTRANE.INI in the working directory;\n"
    "else Kestrane's own file, $XDG_CONFIG_HOME/kestrane/KESTRANE.INI\n"
    "(~/.config/kestrane/KESTRANE.INI), so that the terminal and the icon agree.\n"
    "With none of them, or a file that holds none of Kestrane's settings, it works\n"
    "as Kestrane's first run does: this computer's time zone and the precise\n"
    "ephemeris. The settings file is never written.\n"
    "\n"
    "  --at \"YYYY-MM-DD HH:MM:SS\"\n"
    "        the local wall-clock reading to use instead of the computer's clock\n"
    "        (23:59:60 and the like within a leap second). In the settings' zone\n"
    "        row it is taken as it stands; in the computer's zone (TZ honoured) a\n"
    "        reading that the clocks skip is refused, and one in the hour that\n"
    "        the return to standard time repeats is its first occurrence. Dates\n"
    "        are proleptic Gregorian: before 1582-10-15 they are not the Julian\n"
    "        dates of the old records\n"
    "  --ini PATH\n"
    "        the settings file to read, loaded as Kestrane loads it\n"
    "  --ut-offset HOURS\n"
    "        hours added to the local time to get Universal Time (positive west of\n"
    "        Greenwich, -24 to 24), instead of the settings' zone\n"
    "  --system-zone\n"
    "        use the computer's time zone (TZ honoured), as the SystemTimeZone setting does\n"
    "  --zone NAME\n"
    "        read and show local times in a zone of the tz database (Asia/Tokyo),\n"
    "        instead of the settings' zone; with --night and --transits, the site's zone\n"
    "  --precise\n"
    "        use the precise ephemeris (1900 to 2100), as the PreciseEphemeris setting\n"
    "        does, and print the observer's numbers as well\n"
    "  --site LAT,LON\n"
    "        the observer's latitude and east longitude in degrees, instead of the\n"
    "        settings' site: with the precise ephemeris, Mars' altitude from there\n"
    "  --classic\n"
    "        use the classic method, whatever the settings say\n"
    "  --template TEXT\n"
    "        the title template to expand instead of the IconTitle setting\n"
    "  --json\n"
    "        print one JSON object instead of key=value lines\n"
    "  --help\n"
    "        print this help\n"
    "\n"
    "Output keys: julian_day, central_meridian, degrees_to_transit, transit_minutes,\n"
    "ut_offset_hours, ut (the UTC reading, :60 within a leap second), time_scale\n"
    "(exact, leap-second, extrapolated past the leap-second table, delta-t-model\n"
    "before 1960, or unscaled outside 1900 to 2100), frame, icon, clock_text,\n"
    "meridian_text, title; with the precise ephemeris also ephemeris,\n"
    "sub_earth_latitude, sub_solar_latitude, sub_solar_longitude, solar_longitude,\n"
    "phase_angle, illuminated_fraction, apparent_diameter (arcseconds),\n"
    "distance_au, light_time_minutes, north_pole_angle, right_ascension (hours,\n"
    "apparent, of date), declination, elongation, elongation_side (morning or\n"
    "evening), magnitude (visual, Mallama & Hilton 2018), mars_year (MY 1 began\n"
    "1955-04-11), local_true_solar_time (hours, Mars24, at the sub-Earth point) and\n"
    "defect_position_angle (Q); with a site also altitude (with standard\n"
    "refraction, Saemundsson), altitude_geometric, sun_altitude (geometric) and\n"
    "parallactic_angle (degrees unless named otherwise). The key=value lines add\n"
    "right_ascension_hms, declination_dms and local_true_solar_time_hm.\n"
    "A note goes to stderr when the settings' zone and this computer's zone\n"
    "disagree at the time read.\n"
    "Exit status: 0 on success, 2 on bad input.\n";

const char TransitsUsage[] =
    "Usage: kestrane-cm --transits LONGITUDE|NAME [--days N] [--from \"YYYY-MM-DD HH:MM:SS\"]\n"
    "                   [--site LAT,LON] [--min-altitude DEGREES] [--observable]\n"
    "                   [--sun-limit DEGREES] [--zone NAME] [--ics FILE] [--csv FILE]\n"
    "                   [--ini PATH] [--ut-offset HOURS] [--system-zone] [--json]\n"
    "       kestrane-cm --features [--json]\n"
    "\n"
    "Lists when a longitude of Mars (west, 0 to 360) or a classical albedo feature\n"
    "crosses the central meridian, on the precise ephemeris (1900 to 2100). The\n"
    "settings are found as for kestrane-cm itself (see kestrane-cm --help).\n"
    "\n"
    "  --days N      the days to cover, 1 to 366 (default 7)\n"
    "  --from TIME   the local reading to start from (default now), read as --at is\n"
    "  --site LAT,LON\n"
    "                the observer's latitude and east longitude in degrees, instead\n"
    "                of the settings' site: each transit then shows the altitudes of\n"
    "                Mars (as seen, with standard refraction) and the Sun (true)\n"
    "  --min-altitude DEGREES\n"
    "                the altitude Mars must reach to count as observable, 0 to 90,\n"
    "                instead of the settings' SiteMinimumAltitude\n"
    "  --sun-limit DEGREES\n"
    "                the altitude the Sun must be below for Mars to count as\n"
    "                observable, -18 to 10, instead of the settings' SunLimit (-6)\n"
    "  --zone NAME   the site's zone, for the local times (default: the settings'\n"
    "                SiteZone for the settings' site, else the settings' zone)\n"
    "  --within DEGREES\n"
    "                list each transit's feature window: the span in which the\n"
    "                longitude stands within DEGREES (more than 0, under 180) of the\n"
    "                central meridian while Mars is at the minimum altitude or higher\n"
    "                and the Sun below its limit (--sun-limit), with its best moment (the\n"
    "                longitude nearest the central meridian); default 30\n"
    "  --observable  only the transits that have such a window (needs a site); an\n"
    "                empty list says when the next window comes, within a year\n"
    "  --ics FILE    also write the windows to FILE as an iCalendar file, one event\n"
    "                each, in UTC; FILE is replaced in one step, and a symbolic\n"
    "                link that another user owns is never followed\n"
    "  --csv FILE    also write the list to FILE as CSV, a record per window (and\n"
    "                per transit without one), UT and local times, written as --ics\n"
    "                is. With no window for --ics, or nothing listed for --csv,\n"
    "                the file is not written: a line on stderr says when the next\n"
    "                window comes, and the status is 2\n"
    "  --features    the gazetteer of classical albedo features the names come from\n";

const char LogUsage[] =
    "Usage: kestrane-cm --log-add --at \"YYYY-MM-DD HH:MM:SS\" [--until \"...\"] [--site LAT,LON]\n"
    "                   [--seeing TEXT] [--transparency TEXT] [--instrument TEXT]\n"
    "                   [--magnification N] [--filters TEXT] [--observer TEXT] [--notes TEXT]\n"
    "                   [--attach FILE]... [--json] [--log PATH]\n"
    "       kestrane-cm --log-list [--from DATE] [--to DATE] [--json | --csv] [--log PATH]\n"
    "       kestrane-cm --log-form ID --output FILE.pdf|FILE.svg [--log PATH]\n"
    "\n"
    "Keeps the observing log: each observation with the numbers the ALPO and BAA\n"
    "ask of a report, filled in on the precise ephemeris at its start and its end\n"
    "(C.M., De, Ds, Ls, the diameter, the phase and the part lit, P and Q, the\n"
    "magnitude, and from the site Mars' altitude and the Sun's), with what the\n"
    "observer gives.\n"
    "\n"
    "  --log PATH    another log than Kestrane's own,\n"
    "                $XDG_DATA_HOME/kestrane/observations.sqlite\n"
    "                (~/.local/share/kestrane/observations.sqlite)\n"
    "  --at, --until the observation's start and end, read as --at is elsewhere: in\n"
    "                the settings' zone, or --zone's, --ut-offset's\n"
    "  --site LAT,LON\n"
    "                the site, instead of the settings' site\n"
    "  --seeing TEXT on its scale: Antoniadi I to V (\"Antoniadi II\", \"A2\") or\n"
    "                Pickering 1 to 10 (\"Pickering 7\", \"P7\")\n"
    "  --transparency, --instrument, --filters, --observer, --notes TEXT\n"
    "  --magnification N\n"
    "  --attach FILE a drawing or an image, copied into the attachments folder beside\n"
    "                the log as yyyy-mm-dd-hhmmUT-initials and its extension; again\n"
    "                for another file\n"
    "  --from DATE, --to DATE\n"
    "                the days listed (local dates, --to included)\n"
    "  --json        the entry, or an array of them, as JSON\n"
    "  --csv         the list as CSV (RFC 4180), the form the desktop imports\n"
    "  --log-form ID --output FILE\n"
    "                the entry's observing form, its disc (42 mm, turned as Mars Now's)\n"
    "                with the phase defect at Q, its numbers and fields, as PDF, or SVG\n"
    "                for a name ending in .svg\n"
    "\n"
    "Keys: id, ut, until, site_latitude, site_longitude, site_name, site_zone,\n"
    "central_meridian, sub_earth_latitude, sub_solar_latitude, solar_longitude,\n"
    "apparent_diameter, phase_angle, illuminated_fraction, north_pole_angle,\n"
    "defect_position_angle, magnitude (each again with end_ at the end), altitude,\n"
    "sun_altitude, seeing, transparency, instrument, aperture, magnification,\n"
    "filters, observer, notes, attach.\n"
    "Exit status: 0 on success, 2 on bad input, with the log left as it was.\n";

const char ApparitionUsage[] =
    "Usage: kestrane-cm --apparition YYYY-MM-DD [--site LAT,LON] [--min-altitude DEGREES]\n"
    "                   [--sun-limit DEGREES] [--zone NAME] [--json]\n"
    "                   [--ini PATH] [--ut-offset HOURS] [--system-zone]\n"
    "\n"
    "Prints the apparition of Mars whose opposition is nearest the date (UTC), on\n"
    "the precise ephemeris (1900 to 2100), from conjunction to conjunction:\n"
    "opposition and conjunction (Mars' and the Sun's apparent ecliptic longitudes\n"
    "of date 180 and 0 degrees apart), closest approach and its distance, the\n"
    "largest diameter and the brightest magnitude, the two stationary points,\n"
    "perihelion, the moments of Ls 0, 90, 180 and 270, and Mars at 0h UT of each\n"
    "day (a line a week without --json). With a site, each day adds Mars' altitude\n"
    "at its transit that night, the hours it is observable (as --night has them)\n"
    "and the west longitudes that turn across the central meridian meanwhile.\n"
    "\n"
    "  --site LAT,LON\n"
    "                latitude and east longitude in degrees (default: the settings'\n"
    "                site; none: no nights)\n"
    "  --min-altitude, --sun-limit, --zone\n"
    "                as for --night (kestrane-cm --night --help)\n"
    "  --json        one object: opposition, closest_approach, closest_distance_au,\n"
    "                largest_diameter (arcseconds), brightest_magnitude,\n"
    "                conjunction_before, conjunction_after, stationary [two],\n"
    "                perihelion, seasons [{solar_longitude, at}], days [{date,\n"
    "                apparent_diameter, sub_earth_latitude, sub_solar_latitude,\n"
    "                solar_longitude, magnitude, elongation, distance_au}, with a\n"
    "                site also transit_altitude, observable_hours and\n"
    "                longitudes_seen [[from, to]...]]; times are UTC\n";

const char NightUsage[] =
    "Usage: kestrane-cm --night [YYYY-MM-DD] --site LAT,LON [--min-altitude DEGREES]\n"
    "                   [--target LONGITUDE|NAME] [--within DEGREES] [--json]\n"
    "                   [--sun-limit DEGREES] [--zone NAME]\n"
    "                   [--ini PATH] [--ut-offset HOURS] [--system-zone]\n"
    "\n"
    "Prints the night at a site, from local noon to the next local noon, on the\n"
    "precise ephemeris (1900 to 2100): the Sun's set and rise (upper limb) and\n"
    "Mars' rise and set (centre), with 34' of refraction; civil, nautical and\n"
    "astronomical dusk and dawn (the Sun's centre at -6, -12 and -18 degrees);\n"
    "Mars' transit (hour angle 0) and its altitude there; the spans in which Mars\n"
    "is observable, with the central meridian at each end; and with --target the\n"
    "windows in which the target is well placed. It opens with the night in short,\n"
    "in local times to the minute, as Mars Now words it, then gives each event in\n"
    "UTC and local time; an event that does not happen that night (polar day or\n"
    "night, Mars never rising or setting) is named as such, and is null in JSON.\n"
    "\n"
    "  YYYY-MM-DD    the local date of the evening (default: the night in progress,\n"
    "                until the Sun rises, else the coming one)\n"
    "  --site LAT,LON\n"
    "                latitude and east longitude in degrees (default: the settings' site)\n"
    "  --min-altitude DEGREES\n"
    "                the altitude Mars must reach to be observable, 0 to 90\n"
    "                (default: the settings' SiteMinimumAltitude)\n"
    "  --sun-limit DEGREES\n"
    "                the altitude the Sun must be below, -18 to 10 (default: the\n"
    "                settings' SunLimit, civil twilight's -6)\n"
    "  --zone NAME   the site's zone (default: the settings' SiteZone for the\n"
    "                settings' site); the night runs from its noon to the next,\n"
    "                and without a zone from local mean noon at the longitude\n"
    "  --target LONGITUDE|NAME\n"
    "                a west longitude (0 to 360) or a feature's name (--features)\n"
    "  --within DEGREES\n"
    "                how near the central meridian the target must be, more than 0\n"
    "                and under 180 (default 30)\n"
    "  --json        one object: date, site {latitude, longitude}, sun {set,\n"
    "                civil_dusk, nautical_dusk, astronomical_dusk, astronomical_dawn,\n"
    "                nautical_dawn, civil_dawn, rise}, mars {rise, transit, set,\n"
    "                transit_altitude}, observable [{from, to, cm_from, cm_to}] and\n"
    "                with --target windows [{from, to, best, best_altitude}];\n"
    "                times as \"YYYY-MM-DD HH:MM:SS\" UTC\n";

const char BlankFormsUsage[] =
    "Usage: kestrane-cm --blank-forms [YYYY-MM-DD] --site LAT,LON [--every MINUTES]\n"
    "                   --output FILE.pdf [--min-altitude DEGREES] [--sun-limit DEGREES]\n"
    "                   [--zone NAME] [--ini PATH] [--ut-offset HOURS] [--system-zone]\n"
    "\n"
    "Writes blank observing forms for a night to draw on at the eyepiece: A4\n"
    "pages of 42 mm discs (the ALPO's), one every MINUTES on the round minutes of\n"
    "UT while Mars is observable (as --night counts it), each with its UT and,\n"
    "on the precise ephemeris at that moment, its C.M., De, Ds, Ls, diameter, P\n"
    "and Q. The disc is turned as Mars Now's is (south up unless the settings say\n"
    "north up, mirrored), with the phase defect shaded at Q.\n"
    "\n"
    "  YYYY-MM-DD    the local date of the evening (default: the night in progress,\n"
    "                until the Sun rises, else the coming one)\n"
    "  --site LAT,LON\n"
    "                latitude and east longitude in degrees (default: the settings' site)\n"
    "  --every MINUTES\n"
    "                minutes between discs, a whole number from 5 to 240 (default 30)\n"
    "  --output FILE.pdf\n"
    "                the PDF to write, replaced in one step; a symbolic link that\n"
    "                another user owns is never followed. With no disc to draw\n"
    "                (Mars not observable that night) nothing is written and the\n"
    "                status is 2\n"
    "  --min-altitude, --sun-limit, --zone\n"
    "                as for --night (kestrane-cm --night --help)\n";

namespace {

bool ParseFixedDigits(const char*& p, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    return true;
}

// "YYYY-MM-DD HH:MM:SS" (or with a T); a second of 60 is left for the zone
// and the leap-second table to judge.
std::optional<CivilTime> ReadReading(const std::string& text) {
    const char* p = text.c_str();
    int y, mo, d, h, mi, s;
    const bool shaped = ParseFixedDigits(p, 4, y) && *p++ == '-' && ParseFixedDigits(p, 2, mo) && *p++ == '-' &&
                        ParseFixedDigits(p, 2, d) && (*p == ' ' || *p == 'T') && *++p != '\0' &&
                        ParseFixedDigits(p, 2, h) && *p++ == ':' && ParseFixedDigits(p, 2, mi) && *p++ == ':' &&
                        ParseFixedDigits(p, 2, s) && *p == '\0';
    // A leap second ends a UTC day: some other minute on a local clock.
    const bool leap = s == 60;
    if (!shaped || !IsValidCivilTime(y, mo, d, h, mi, leap ? 59 : s)) return std::nullopt;
    CivilTime reading = MakeCivilTime(y, mo, d, h, mi, leap ? 59 : s);
    if (leap) reading.second = 60;
    return reading;
}

using Setter = std::optional<std::string> (*)(const std::string& name, const std::string& value, CmOptions& o);

std::string Quoted(const std::string& value) { return "'" + ControlCharactersEscaped(value) + "'"; }

std::optional<std::string> SetReading(const std::string& name, const std::string& value, CmOptions& o) {
    o.at = ReadReading(value);
    // A day alone, as --log-list takes one: from its midnight.
    if (!o.at && name == "--from" && value.size() == 10) o.at = ReadReading(value + " 00:00:00");
    if (o.at) return std::nullopt;
    return name + " needs an existing date and time as \"YYYY-MM-DD HH:MM:SS\", not " + Quoted(value);
}

std::optional<std::string> SetUntil(const std::string& name, const std::string& value, CmOptions& o) {
    o.until = ReadReading(value);
    if (o.until) return std::nullopt;
    return name + " needs an existing date and time as \"YYYY-MM-DD HH:MM:SS\", not " + Quoted(value);
}

std::optional<std::string> SetTo(const std::string& name, const std::string& value, CmOptions& o) {
    o.to = ReadReading(value + " 00:00:00");
    if (o.to) return std::nullopt;
    return name + " needs an existing date as YYYY-MM-DD, not " + Quoted(value);
}

std::optional<std::string> SetLog(const std::string&, const std::string& value, CmOptions& o) {
    if (value.empty()) return "--log needs a file name";
    o.logPath = value;
    return std::nullopt;
}

// The observer's texts, as given (UTF-8); each once.
template <std::optional<std::string> CmOptions::*field>
std::optional<std::string> SetText(const std::string& name, const std::string& value, CmOptions& o) {
    if (o.*field) return name + " is given twice";
    o.*field = value;
    return std::nullopt;
}

std::optional<std::string> SetMagnification(const std::string&, const std::string& value, CmOptions& o) {
    double n = 0;
    if (!ReadDecimal(value, n) || n != std::floor(n) || n < 1 || n > 10000)
        return "--magnification needs a whole number from 1 to 10000, not " + Quoted(value);
    o.magnification = static_cast<int>(n);
    return std::nullopt;
}

std::optional<std::string> SetLogForm(const std::string&, const std::string& value, CmOptions& o) {
    double id = 0;
    if (!ReadDecimal(value, id) || id != std::floor(id) || id < 1 || id > 9e15)
        return "--log-form needs an entry's id, a whole number from 1, not " + Quoted(value);
    o.command = CmCommand::LogForm;
    o.formId = static_cast<std::int64_t>(id);
    return std::nullopt;
}

std::optional<std::string> SetAttach(const std::string&, const std::string& value, CmOptions& o) {
    if (value.empty()) return "--attach needs a file name";
    o.attach.push_back(value);
    return std::nullopt;
}

std::optional<std::string> SetIni(const std::string&, const std::string& value, CmOptions& o) {
    if (value.empty()) return "--ini needs a file name";
    o.iniPath = value;
    return std::nullopt;
}

std::optional<std::string> SetUtOffset(const std::string&, const std::string& value, CmOptions& o) {
    double hours = 0;
    if (!ReadDecimal(value, hours) || hours < -24.0 || hours > 24.0)
        return "--ut-offset needs a number of hours from -24 to 24, not " + Quoted(value);
    o.utOffset = hours;
    return std::nullopt;
}

std::optional<std::string> SetZone(const std::string&, const std::string& value, CmOptions& o) {
    if (value.empty()) return "--zone needs a time zone's name, such as Asia/Tokyo";
    o.zoneName = value;
    return std::nullopt;
}

std::optional<std::string> SetSunLimit(const std::string&, const std::string& value, CmOptions& o) {
    double degrees = 0;
    if (!ReadDecimal(value, degrees) || degrees < SunLimitLowest || degrees > SunLimitHighest)
        return "--sun-limit needs a number of degrees from -18 to 10, not " + Quoted(value);
    o.sunLimit = degrees;
    return std::nullopt;
}

std::optional<std::string> SetTemplate(const std::string&, const std::string& value, CmOptions& o) {
    o.titleTemplate = value;
    return std::nullopt;
}

std::optional<std::string> SetTarget(const std::string&, const std::string& value, CmOptions& o) {
    o.command = CmCommand::Transits;
    o.target = value;
    return std::nullopt;
}

std::optional<std::string> SetDays(const std::string&, const std::string& value, CmOptions& o) {
    double n = 0;
    if (!ReadDecimal(value, n) || n != std::floor(n) || n < 1 || n > 366)
        return "--days needs a whole number from 1 to 366, not " + Quoted(value);
    o.days = static_cast<int>(n);
    return std::nullopt;
}

std::optional<std::string> SetWithin(const std::string&, const std::string& value, CmOptions& o) {
    double degrees = 0;
    if (!ReadDecimal(value, degrees) || !(degrees > 0 && degrees < 180))
        return "--within needs a number of degrees more than 0 and under 180, not " + Quoted(value);
    o.within = degrees;
    return std::nullopt;
}

std::optional<std::string> SetIcs(const std::string&, const std::string& value, CmOptions& o) {
    if (value.empty()) return "--ics needs a file name";
    o.icsPath = value;
    return std::nullopt;
}

// A file with --transits; none with --log-list, which writes to standard
// output: the command, which may come later, decides.
std::optional<std::string> SetCsv(const std::string&, const std::string& value, CmOptions& o) {
    o.csvPath = value;
    return std::nullopt;
}

std::optional<std::string> SetNightTarget(const std::string&, const std::string& value, CmOptions& o) {
    o.target = value;
    return std::nullopt;
}

// --night's optional date: a word shaped like a date is its value.
bool LooksLikeDate(const std::string& text);
// --csv's optional file, --apparition's date: a word that is no option.
bool LooksLikeFile(const std::string& text) { return !text.empty() && text[0] != '-'; }

bool LooksLikeDate(const std::string& text) {
    return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
           std::strspn(text.c_str(), "0123456789-") == text.size();
}

std::optional<std::string> SetNight(const std::string&, const std::string& value, CmOptions& o) {
    o.command = CmCommand::Night;
    if (value.empty()) return std::nullopt;
    const auto reading = ReadReading(value + " 12:00:00");
    if (!reading) return "--night needs an existing date as YYYY-MM-DD, not " + Quoted(value);
    o.nightDate = reading;
    return std::nullopt;
}

std::optional<std::string> SetBlankForms(const std::string&, const std::string& value, CmOptions& o) {
    o.command = CmCommand::BlankForms;
    if (value.empty()) return std::nullopt;
    const auto reading = ReadReading(value + " 12:00:00");
    if (!reading) return "--blank-forms needs an existing date as YYYY-MM-DD, not " + Quoted(value);
    o.nightDate = reading;
    return std::nullopt;
}

std::optional<std::string> SetApparition(const std::string&, const std::string& value, CmOptions& o) {
    o.command = CmCommand::Apparition;
    if (value.empty()) return std::nullopt;  // --apparition --help
    const auto reading = ReadReading(value + " 00:00:00");
    if (!reading) return "--apparition needs an existing date as YYYY-MM-DD, not " + Quoted(value);
    o.apparitionDate = reading;
    return std::nullopt;
}

std::optional<std::string> SetEvery(const std::string&, const std::string& value, CmOptions& o) {
    double minutes = 0;
    if (!ReadDecimal(value, minutes) || minutes != std::floor(minutes) || minutes < 5 || minutes > 240)
        return "--every needs a whole number of minutes from 5 to 240, not " + Quoted(value);
    o.everyMinutes = static_cast<int>(minutes);
    return std::nullopt;
}

std::optional<std::string> SetOutput(const std::string&, const std::string& value, CmOptions& o) {
    if (value.empty()) return "--output needs a file name";
    o.outputPath = value;
    return std::nullopt;
}

std::optional<std::string> SetSite(const std::string&, const std::string& value, CmOptions& o) {
    o.site = value;
    return std::nullopt;
}

std::optional<std::string> SetMinimumAltitude(const std::string&, const std::string& value, CmOptions& o) {
    double degrees = 0;
    if (!ReadDecimal(value, degrees) || degrees < 0 || degrees > 90)
        return "--min-altitude needs a number of degrees from 0 to 90, not " + Quoted(value);
    o.minimumAltitude = degrees;
    return std::nullopt;
}

enum Use : unsigned {
    ForMeridian = 1,
    ForTransits = 2,
    ForFeatures = 4,
    ForNight = 8,
    ForLogAdd = 16,
    ForLogList = 32,
    ForLog = ForLogAdd | ForLogList,  // and --log-form, below
    ForBlankForms = 64,
    ForLogForm = 128,
    ForApparition = 256,
    ForAll = 511
};

struct OptionRow {
    std::string_view name;
    unsigned use;           // the commands it goes with
    bool CmOptions::*flag;  // a flag, or else an option with a value
    Setter set;
    bool (*takes)(const std::string& next) = nullptr;  // a value that may be left out: the next word, when it fits
};

// Every option of kestrane-cm, once; sized by its rows, so that no blank row
// can stand for an option named "".
constexpr OptionRow Options[] = {
    {"--help", ForAll, &CmOptions::showHelp, nullptr},
    {"-h", ForAll, &CmOptions::showHelp, nullptr},
    {"--json", ForMeridian | ForTransits | ForFeatures | ForNight | ForLog | ForApparition, &CmOptions::json, nullptr},
    {"--system-zone", ForAll, &CmOptions::systemZone, nullptr},
    {"--precise", ForMeridian, &CmOptions::precise, nullptr},
    {"--classic", ForMeridian, &CmOptions::classic, nullptr},
    {"--observable", ForTransits, &CmOptions::observableOnly, nullptr},
    {"--features", ForFeatures, nullptr, nullptr},
    {"--at", ForMeridian | ForLogAdd, nullptr, SetReading},
    {"--from", ForTransits | ForLogList, nullptr, SetReading},
    {"--ini", ForAll, nullptr, SetIni},
    {"--ut-offset", ForAll, nullptr, SetUtOffset},
    {"--zone", ForAll, nullptr, SetZone},
    {"--sun-limit", ForTransits | ForNight | ForBlankForms | ForApparition, nullptr, SetSunLimit},
    {"--template", ForMeridian, nullptr, SetTemplate},
    {"--transits", ForTransits, nullptr, SetTarget},
    {"--days", ForTransits, nullptr, SetDays},
    {"--site", ForMeridian | ForTransits | ForNight | ForLogAdd | ForBlankForms | ForApparition, nullptr, SetSite},
    {"--min-altitude", ForTransits | ForNight | ForBlankForms | ForApparition, nullptr, SetMinimumAltitude},
    {"--within", ForTransits | ForNight, nullptr, SetWithin},
    {"--ics", ForTransits, nullptr, SetIcs},
    {"--csv", ForTransits | ForLogList, nullptr, SetCsv, LooksLikeFile},
    {"--night", ForNight, nullptr, SetNight, LooksLikeDate},
    {"--target", ForNight, nullptr, SetNightTarget},
    {"--log-add", ForLogAdd, &CmOptions::logAdd, nullptr},
    {"--log-list", ForLogList, &CmOptions::logList, nullptr},
    {"--log", ForLog | ForLogForm, nullptr, SetLog},
    {"--log-form", ForLogForm, nullptr, SetLogForm},
    {"--until", ForLogAdd, nullptr, SetUntil},
    {"--to", ForLogList, nullptr, SetTo},
    {"--seeing", ForLogAdd, nullptr, SetText<&CmOptions::seeing>},
    {"--transparency", ForLogAdd, nullptr, SetText<&CmOptions::transparency>},
    {"--instrument", ForLogAdd, nullptr, SetText<&CmOptions::instrument>},
    {"--magnification", ForLogAdd, nullptr, SetMagnification},
    {"--filters", ForLogAdd, nullptr, SetText<&CmOptions::filters>},
    {"--observer", ForLogAdd, nullptr, SetText<&CmOptions::observer>},
    {"--notes", ForLogAdd, nullptr, SetText<&CmOptions::notes>},
    {"--attach", ForLogAdd, nullptr, SetAttach},
    {"--blank-forms", ForBlankForms, nullptr, SetBlankForms, LooksLikeDate},
    {"--every", ForBlankForms, nullptr, SetEvery},
    {"--output", ForBlankForms | ForLogForm, nullptr, SetOutput},
    {"--apparition", ForApparition, nullptr, SetApparition, LooksLikeFile},
};

const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : Options)
        if (row.name == name) return &row;
    return nullptr;
}

unsigned UseOf(CmCommand command) {
    switch (command) {
        case CmCommand::Meridian: return ForMeridian;
        case CmCommand::Transits: return ForTransits;
        case CmCommand::Features: return ForFeatures;
        case CmCommand::Night: return ForNight;
        case CmCommand::LogAdd: return ForLogAdd;
        case CmCommand::LogList: return ForLogList;
        case CmCommand::BlankForms: return ForBlankForms;
        case CmCommand::LogForm: return ForLogForm;
        case CmCommand::Apparition: return ForApparition;
    }
    return ForMeridian;
}

std::string_view CommandName(CmCommand command) {
    switch (command) {
        case CmCommand::Transits: return "--transits";
        case CmCommand::Features: return "--features";
        case CmCommand::Night: return "--night";
        case CmCommand::LogAdd: return "--log-add";
        case CmCommand::LogList: return "--log-list";
        case CmCommand::BlankForms: return "--blank-forms";
        case CmCommand::LogForm: return "--log-form";
        case CmCommand::Apparition: return "--apparition";
        case CmCommand::Meridian: break;
    }
    return "";
}

}  // namespace

Result<CmOptions> ParseCmOptions(const std::vector<std::string>& arguments) {
    CmOptions o;
    bool features = false;
    std::vector<const OptionRow*> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const std::size_t eq = arg.find('=');
        const bool joined = arg.rfind("--", 0) == 0 && eq != std::string::npos;
        const std::string name = joined ? arg.substr(0, eq) : arg;
        const OptionRow* row = FindOption(name);
        if (!row || (joined && !row->set)) return Failure{"unknown option " + Quoted(arg) + " (see --help)"};
        given.push_back(row);
        if (!row->set) {
            if (row->flag) o.*(row->flag) = true;
            if (row->name == "--features") features = true;
            continue;
        }
        std::string value;
        if (joined) {
            value = arg.substr(eq + 1);
        } else if (row->takes) {
            if (i + 1 < arguments.size() && row->takes(arguments[i + 1])) value = arguments[++i];
        } else if (i + 1 < arguments.size()) {
            // The next word is the value even when it starts with '-': --ut-offset -13.
            value = arguments[++i];
        } else {
            return Failure{"option " + name + " needs a value"};
        }
        if (const auto problem = row->set(name, value, o)) return Failure{*problem};
    }
    if (features) o.command = CmCommand::Features;
    if (o.logAdd + o.logList + (o.command != CmCommand::Meridian) > 1 && (o.logAdd || o.logList))
        return Failure{"--log-add and --log-list are commands of their own: give one"};
    if (o.logAdd) o.command = CmCommand::LogAdd;
    if (o.logList) o.command = CmCommand::LogList;

    // Options that belong to another command are refused, with the right one named.
    for (const OptionRow* row : given) {
        if (row->use & UseOf(o.command)) continue;
        if ((o.command == CmCommand::Night || o.command == CmCommand::BlankForms || o.command == CmCommand::Apparition) &&
            (row->name == "--at" || row->name == "--from"))
            return Failure{std::string(row->name) + " does not go with " + std::string(CommandName(o.command)) +
                           ": give the date after it, " + std::string(CommandName(o.command)) + " YYYY-MM-DD"};
        if (row->name == "--at" && o.command == CmCommand::LogList)
            return Failure{"--at does not go with --log-list: use --from and --to"};
        if (row->name == "--from" && o.command == CmCommand::LogAdd)
            return Failure{"--from does not go with --log-add: use --at, and --until for its end"};
        if (row->name == "--at") return Failure{"--at does not go with --transits: use --from"};
        if (row->name == "--from") return Failure{"--from goes with --transits: use --at"};
        if ((row->use & ForLog) == row->use)
            return Failure{std::string(row->name) + " goes with " + (row->use & ForLogAdd ? "--log-add" : "--log-list") +
                           " (see --help)"};
        if (o.command == CmCommand::Meridian) {
            if (row->name == "--target") return Failure{"--target goes with --night (see --help)"};
            if (row->use == ForBlankForms) return Failure{std::string(row->name) + " goes with --blank-forms (see --help)"};
            return Failure{std::string(row->name) + " goes with --transits (see --help)"};
        }
        return Failure{std::string(row->name) + " does not go with " + std::string(CommandName(o.command))};
    }
    if (o.precise && o.classic) return Failure{"--precise and --classic ask for different methods: give one"};
    if (o.csvPath && o.csvPath->empty() && o.command == CmCommand::Transits) return Failure{"--csv needs a file name"};
    if (o.csvPath && !o.csvPath->empty() && o.command == CmCommand::LogList)
        return Failure{"--log-list --csv writes the list to standard output: it takes no file name"};
    if (o.command == CmCommand::LogList && o.csvPath && o.json) return Failure{"--json and --csv ask for different forms: give one"};
    if (o.command == CmCommand::LogAdd && !o.at) return Failure{"--log-add needs the moment: --at \"YYYY-MM-DD HH:MM:SS\""};
    if (o.command == CmCommand::LogForm && !o.outputPath && !o.showHelp)
        return Failure{"--log-form needs the file to write: --output FILE.pdf or FILE.svg"};
    if (o.zoneName && o.utOffset) return Failure{"--zone and --ut-offset name different zones: give one"};
    if (o.command == CmCommand::Apparition && !o.apparitionDate && !o.showHelp)
        return Failure{"--apparition needs a date: --apparition YYYY-MM-DD"};
    return o;
}

}  // namespace kestrane
