#pragma once
#include <cstdint>
#include <optional>

#include "fixed_text.h"
#include "kestrane_version.h"
#include "rotation_frame.h"
#include "saved_sites.h"
#include "title_template.h"
#include "zones.h"

namespace kestrane {

// The backgrounds the minimized picture can sit on, by stored row.
enum class Background { Black, Transparent, White, DarkGray, Gray, LightGray };
struct BackgroundRow {
    std::string_view name;
    Background fill;
};
inline constexpr std::array<BackgroundRow, 6> BackgroundTable = {{
    {"Black", Background::Black},
    {"Transparent", Background::Transparent},
    {"White", Background::White},
    {"Dark Gray", Background::DarkGray},
    {"Gray", Background::Gray},
    {"Light Gray", Background::LightGray},
}};

// Every user choice, as stored in KESTRANE.INI. The numbers keep the file's
// 16-bit values as they are (a flag of 5 stays 5), so a save writes back what
// was read. The defaults here are the program's only statement of them.
struct Settings {
    std::int16_t versionMajor = KestraneVersionMajor;  // the version that last saved the file
    std::int16_t versionMinor = KestraneVersionMinor;
    FixedText<60> iconTitle = DefaultTitleTemplate;  // at most 59 characters
    std::int32_t zoneRow = DefaultZoneRow;
    std::int16_t daylightSaving = 1;
    std::int16_t dstManual = 0;
    std::int16_t dstUS = 1;
    std::int16_t dstUK = 0;
    std::int16_t dstEurope = 0;
    std::int16_t restoredIntervalSeconds = 5;
    std::int16_t realTime = 1;  // update modes: one is set
    std::int16_t every1s = 0;
    std::int16_t every5s = 0;
    std::int16_t every10s = 0;
    std::int16_t normalRotation = 1;
    std::int16_t reverseRotation = 0;
    std::int32_t backgroundRow = 0;
    std::int16_t alwaysOnTop = 0;
    // Absent from files saved before they existed, which keep their behaviour.
    std::int16_t systemTimeZone = 0;    // the computer's zone instead of the row and summer-time rule
    std::int16_t preciseEphemeris = 0;  // the precise ephemeris instead of the classic one
    // The Mars Now window and its planner. The site is kept in the file's
    // 16-bit numbers: hundredths of a degree (about a kilometre) are ample
    // for altitudes.
    std::int16_t siteKnown = 0;            // the three site values below are the observer's
    std::int16_t siteLatitude = 0;         // hundredths of a degree, north positive, -9000 to 9000
    std::int16_t siteLongitude = 0;        // hundredths of a degree, east positive, -18000 to 18000
    std::int16_t siteMinimumAltitude = 15; // degrees Mars must clear to count as observable
    std::int16_t marsNowNorthUp = 0;       // the disc north up instead of south up, as in the eyepiece
    std::int16_t marsNowMirrored = 0;      // the disc mirrored, as a star diagonal shows it
    std::int16_t marsNowTarget = 2900;     // the planner's longitude, tenths of a degree west (Syrtis Major)
    std::int16_t marsNowDays = 7;          // how many days the planner looks ahead
    std::int16_t marsNowObservableOnly = 0;
    std::int16_t nightVision = 0;          // Mars Now and the restored window red on black
    // Written only once set, so that older files keep their bytes.
    FixedText<65> timeZoneName;  // a tz database zone in place of the row, unless systemTimeZone
    FixedText<49> siteName;      // what the observer calls the site
    FixedText<65> siteZone;      // the site's own zone; empty: none known
    std::int16_t sunLimit = -60; // tenths of a degree the Sun must be below for Mars to be observable
    std::int16_t marsNowWithin = 30; // degrees from the C.M. the planner's target still counts as well placed
    std::int16_t formDisc = 42;      // the observing forms' disc, mm: 42 as the ALPO draws it, 50 as the BAA
    SavedSiteSlots savedSites;   // keys Site1 ... Site8, each written only once set

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The Sun's limits offered by name, and the highest a user may type: up to
// +10 degrees for daylight work near opposition.
inline constexpr double SunLimitHighest = 10.0;
inline constexpr double SunLimitLowest = -18.0;
// The Sun's limit in degrees; a hand-edited value out of range reads as civil twilight.
double SunLimitOf(const Settings& settings);

// The choices the Mars Now window makes itself: the site, how the disc is
// turned, what the planner looks for, and night vision.
struct ObserverChoices {
    std::int16_t siteKnown = 0;
    std::int16_t siteLatitude = 0;
    std::int16_t siteLongitude = 0;
    std::int16_t siteMinimumAltitude = 15;
    std::int16_t northUp = 0;
    std::int16_t mirrored = 0;
    std::int16_t target = 2900;
    std::int16_t days = 7;
    std::int16_t observableOnly = 0;
    std::int16_t nightVision = 0;
    std::int16_t within = 30;

    friend bool operator==(const ObserverChoices&, const ObserverChoices&) = default;
};
ObserverChoices ObserverChoicesOf(const Settings& settings);
Settings WithObserverChoices(Settings settings, const ObserverChoices& choices);

// The zone and summer-time choice the settings make. Of several region flags
// (a hand-edited file) the last one in the dialog's order wins; none means US.
ZoneChoice ZoneChoiceOf(const Settings& settings);

RotationDirection RotationOf(const Settings& settings);
bool IsRealTime(const Settings& settings);

// Seconds between updates while minimized, by update mode (the last set one
// wins); none when no mode is set, and the period in force stays.
std::optional<int> IconicIntervalSeconds(const Settings& settings);

// Exactly one update mode: the one in force (as IconicIntervalSeconds reads
// a hand-edited file), or Real-Time when none is set. The dialog shows this
// and saves what it shows.
Settings WithOneUpdateMode(Settings settings);

// What a first run offers: the computer's zone and the precise ephemeris are
// right for nearly everyone, where the stored defaults keep old files as they were.
Settings FirstRunSettings();

// A version that saved the file before this one: the upgrade notice is due.
bool SavedByOlderVersion(const Settings& settings);

// What the dialog offers after an upgrade, for the user to confirm: the
// file as it is, with the computer's zone and the precise ephemeris, which
// the older version did not have.
Settings UpgradeOffer(Settings loaded);

}  // namespace kestrane
