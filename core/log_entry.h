#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instant.h"
#include "result.h"
#include "sky_altitude.h"

namespace kestrane {

// What Kestrane fills in for an observation, at its start and at its end:
// the numbers the ALPO and BAA Mars sections ask of each report.
struct LogNumbers {
    double centralMeridian = 0;      // west longitude, degrees
    double subEarthLatitude = 0;     // De
    double subSolarLatitude = 0;     // Ds
    double solarLongitude = 0;       // Ls
    double apparentDiameter = 0;     // arcseconds
    double phaseAngle = 0;           // degrees
    double illuminatedFraction = 0;  // 0 to 1
    double northPolePositionAngle = 0;  // P
    double defectPositionAngle = 0;     // Q
    double magnitude = 0;
    std::optional<double> marsAltitude;  // as seen, with a site
    std::optional<double> sunAltitude;
    friend bool operator==(const LogNumbers&, const LogNumbers&) = default;
};

// The seeing, on one of the two scales observers report it on.
enum class SeeingScale { Antoniadi, Pickering };
struct Seeing {
    SeeingScale scale = SeeingScale::Antoniadi;
    int value = 0;  // Antoniadi I (perfect) to V (very bad); Pickering 1 (very bad) to 10 (perfect)
    friend bool operator==(const Seeing&, const Seeing&) = default;
};
// "Antoniadi II", "A2", "a ii", "Pickering 7", "P7", ...; the reason when
// it names no scale or a value off it.
Result<Seeing> ParseSeeing(std::string_view text);
// "Antoniadi II", "Pickering 7".
std::string SeeingText(const Seeing& seeing);

// What the observer gives.
struct ObserverFields {
    std::optional<Seeing> seeing;
    std::string transparency;
    std::string instrument;
    std::optional<double> apertureMillimetres;
    std::optional<int> magnification;
    std::string filters;
    std::string observer;
    std::string notes;
    friend bool operator==(const ObserverFields&, const ObserverFields&) = default;
};

// One observation in the log. UTF-8 texts.
struct LogEntry {
    std::int64_t id = 0;  // the log's own, once it holds the entry
    Instant start;
    std::optional<Instant> end;
    std::optional<ObservingSite> site;
    std::string siteName;
    std::string siteZone;  // the zone the site's times are on, as named
    LogNumbers atStart;
    std::optional<LogNumbers> atEnd;
    ObserverFields fields;
    std::vector<std::string> attachments;  // file names in the log's attachments folder
};

// The observer's initials for file names: "Jane Q. Public" gives "JQP";
// none gives "X".
std::string ObserverInitials(std::string_view observer);

// An attachment's name as the BAA asks for it: yyyy-mm-dd-hhmmUT-initials,
// then the extension of the original (lower case, letters and digits only).
std::string AttachmentName(const Instant& start, std::string_view observer, std::string_view originalName);

}  // namespace kestrane
