#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "civil_time.h"
#include "result.h"
#include "sky_altitude.h"

namespace kestrane {

enum class CmCommand { Meridian, Transits, Features, Night, LogAdd, LogList, LogForm, BlankForms, Apparition };

// The command line of kestrane-cm, every value read and checked.
struct CmOptions {
    CmCommand command = CmCommand::Meridian;
    bool showHelp = false;
    bool json = false;
    bool systemZone = false;      // the computer's zone, whatever the settings say
    bool precise = false;         // the precise ephemeris, whatever the settings say
    bool classic = false;         // the classic method, whatever the settings say
    bool observableOnly = false;  // --transits: only the observable ones
    std::optional<CivilTime> at;  // --at, or --from with --transits; second 60 in a leap second
    std::optional<std::string> iniPath;
    std::optional<double> utOffset;
    std::optional<std::string> zoneName;       // --zone: a tz database name, as given
    std::optional<std::string> titleTemplate;  // as given, UTF-8
    std::optional<std::string> target;         // --transits and --night: a longitude or a feature's name, as given
    int days = 7;
    std::optional<std::string> site;  // --site LAT,LON as given
    std::optional<double> minimumAltitude;
    std::optional<double> sunLimit;            // degrees the Sun must be below for Mars to be observable
    std::optional<double> within;              // degrees either side of the C.M. for feature windows
    std::optional<std::string> icsPath;        // --transits: the iCalendar file to write
    std::optional<std::string> csvPath;        // --transits: the CSV file to write; empty: --log-list --csv
    // The observing log.
    bool logAdd = false;
    bool logList = false;
    std::optional<std::string> logPath;        // --log: another file than the log's own
    std::optional<CivilTime> until;            // --log-add: the observation's end, read as --at is
    std::optional<CivilTime> to;               // --log-list: the last day listed
    std::optional<std::string> seeing, transparency, instrument, filters, observer, notes;
    std::optional<int> magnification;
    std::vector<std::string> attach;           // --attach, each time it is given
    std::int64_t formId = 0;                   // --log-form: the entry whose form is written
    std::optional<CivilTime> nightDate;        // --night's or --blank-forms' date, at local noon; else the night now or coming
    int everyMinutes = 30;                     // --blank-forms: a disc every so many minutes
    std::optional<std::string> outputPath;     // --output: the file to write
    std::optional<CivilTime> apparitionDate;   // --apparition: the UTC date whose nearest opposition is wanted
};

// The arguments after the program name.
Result<CmOptions> ParseCmOptions(const std::vector<std::string>& arguments);

// --site's "LAT,LON": latitude -90 to 90, east longitude -180 to 360 (taken
// back into -180..180); none when the text is not that.
std::optional<ObservingSite> ReadSite(const std::string& text);

// A decimal number filling the whole text (digits, signs and a point only:
// no spaces, exponents, hex or "inf").
bool ReadDecimal(const std::string& text, double& value);

extern const char CmUsage[];
extern const char TransitsUsage[];
extern const char NightUsage[];
extern const char LogUsage[];
extern const char BlankFormsUsage[];
extern const char ApparitionUsage[];

}  // namespace kestrane
