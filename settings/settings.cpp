#include "settings.h"

namespace kestrane {

ObserverChoices ObserverChoicesOf(const Settings& s) {
    return {s.siteKnown,       s.siteLatitude,  s.siteLongitude, s.siteMinimumAltitude,   s.marsNowNorthUp,
            s.marsNowMirrored, s.marsNowTarget, s.marsNowDays,   s.marsNowObservableOnly, s.nightVision,
            s.marsNowWithin};
}

Settings WithObserverChoices(Settings s, const ObserverChoices& c) {
    s.siteKnown = c.siteKnown;
    s.siteLatitude = c.siteLatitude;
    s.siteLongitude = c.siteLongitude;
    s.siteMinimumAltitude = c.siteMinimumAltitude;
    s.marsNowNorthUp = c.northUp;
    s.marsNowMirrored = c.mirrored;
    s.nightVision = c.nightVision;
    s.marsNowTarget = c.target;
    s.marsNowDays = c.days;
    s.marsNowObservableOnly = c.observableOnly;
    s.marsNowWithin = c.within;
    return s;
}

ZoneChoice ZoneChoiceOf(const Settings& s) {
    ZoneChoice choice;
    choice.row = s.zoneRow;
    choice.daylightSaving = s.daylightSaving != 0;
    choice.rule = s.dstManual   ? DaylightRule::Manual
                  : s.dstEurope ? DaylightRule::Europe
                  : s.dstUK     ? DaylightRule::UK
                                : DaylightRule::US;
    return choice;
}

double SunLimitOf(const Settings& s) {
    const double degrees = s.sunLimit / 10.0;
    return degrees >= SunLimitLowest && degrees <= SunLimitHighest ? degrees : Settings{}.sunLimit / 10.0;
}

RotationDirection RotationOf(const Settings& s) {
    return s.normalRotation ? RotationDirection::Normal : RotationDirection::Reverse;
}

bool IsRealTime(const Settings& s) { return s.realTime != 0; }

std::optional<int> IconicIntervalSeconds(const Settings& s) {
    if (s.every10s) return 10;
    if (s.every5s) return 5;
    if (s.every1s) return 1;
    if (s.realTime) return 60;
    return std::nullopt;
}

Settings WithOneUpdateMode(Settings s) {
    const std::optional<int> seconds = IconicIntervalSeconds(s);
    s.every10s = seconds == 10 ? 1 : 0;
    s.every5s = seconds == 5 ? 1 : 0;
    s.every1s = seconds == 1 ? 1 : 0;
    s.realTime = !seconds || seconds == 60 ? 1 : 0;
    return s;
}

Settings FirstRunSettings() {
    Settings s;
    s.systemTimeZone = 1;
    s.preciseEphemeris = 1;
    return s;
}

Settings UpgradeOffer(Settings s) {
    s.systemTimeZone = 1;
    s.preciseEphemeris = 1;
    return s;
}

bool SavedByOlderVersion(const Settings& s) {
    return s.versionMajor < KestraneVersionMajor ||
           (s.versionMajor == KestraneVersionMajor && s.versionMinor < KestraneVersionMinor);
}

}  // namespace kestrane
