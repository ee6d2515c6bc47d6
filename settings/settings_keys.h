#pragma once
#include <array>
#include <cstdint>

#include "settings.h"

namespace kestrane {

// The keys of section [Kestrane], in the order a save writes them. Load and
// save both walk this one list.
struct NumberKey {
    const char* name;
    std::int16_t Settings::*small;  // one of the two is set
    std::int32_t Settings::*wide;
};

inline constexpr char IconTitleKey[] = "IconTitle";
inline constexpr char VersionMajorKey[] = "VersionMajor";
inline constexpr char VersionMinorKey[] = "VersionMinor";

// After VersionMajor, VersionMinor and IconTitle.
inline constexpr std::array<NumberKey, 27> NumberKeys = {{
    {"TimeZoneSelection", nullptr, &Settings::zoneRow},
    {"DaylightSavingsTime", &Settings::daylightSaving, nullptr},
    {"DST_RB_Manual", &Settings::dstManual, nullptr},
    {"DST_RB_US", &Settings::dstUS, nullptr},
    {"DST_RB_UK", &Settings::dstUK, nullptr},
    {"DST_RB_Europe", &Settings::dstEurope, nullptr},
    {"RestoredUpdateInterval", &Settings::restoredIntervalSeconds, nullptr},
    {"Radio1", &Settings::realTime, nullptr},
    {"Radio2", &Settings::every1s, nullptr},
    {"Radio3", &Settings::every5s, nullptr},
    {"Radio4", &Settings::every10s, nullptr},
    {"RBNormal", &Settings::normalRotation, nullptr},
    {"RBReverse", &Settings::reverseRotation, nullptr},
    {"BackgroundSelection", nullptr, &Settings::backgroundRow},
    {"AlwaysOnTop", &Settings::alwaysOnTop, nullptr},
    {"SystemTimeZone", &Settings::systemTimeZone, nullptr},
    {"PreciseEphemeris", &Settings::preciseEphemeris, nullptr},
    {"SiteKnown", &Settings::siteKnown, nullptr},
    {"SiteLatitude", &Settings::siteLatitude, nullptr},
    {"SiteLongitude", &Settings::siteLongitude, nullptr},
    {"SiteMinimumAltitude", &Settings::siteMinimumAltitude, nullptr},
    {"MarsNowNorthUp", &Settings::marsNowNorthUp, nullptr},
    {"MarsNowMirrored", &Settings::marsNowMirrored, nullptr},
    {"NightVision", &Settings::nightVision, nullptr},
    {"MarsNowTarget", &Settings::marsNowTarget, nullptr},
    {"MarsNowDays", &Settings::marsNowDays, nullptr},
    {"MarsNowObservableOnly", &Settings::marsNowObservableOnly, nullptr},
}};

// Keys that a save writes only once they differ from the default or the
// file holds them already: a file that never named a zone keeps its bytes.
struct TextKey {
    const char* name;
    FixedText<65> Settings::*wide;  // one of the two is set
    FixedText<49> Settings::*narrow;
};
inline constexpr std::array<TextKey, 3> TextKeys = {{
    {"TimeZoneName", &Settings::timeZoneName, nullptr},
    {"SiteName", nullptr, &Settings::siteName},
    {"SiteZone", &Settings::siteZone, nullptr},
}};
inline constexpr std::array<NumberKey, 3> NumberKeysOnceSet = {{
    {"SunLimit", &Settings::sunLimit, nullptr},
    {"MarsNowWithin", &Settings::marsNowWithin, nullptr},
    {"FormDisc", &Settings::formDisc, nullptr},
}};

// A stored number as the file has always been read: the first nine
// characters, then leading blanks, a sign and digits as atol takes them,
// kept to their low 16 bits.
std::int16_t ParseStoredNumber(std::string_view text);

}  // namespace kestrane
