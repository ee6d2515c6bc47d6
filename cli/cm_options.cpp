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
