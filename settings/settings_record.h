#pragma once
#include <cstdint>

// Every user choice, with the names of their keys in the settings file.
struct SettingsRecord {
    std::int16_t VersionMajor = 0;
    std::int16_t VersionMinor = 0;
    char IconTitle[60] = {};
    std::int32_t TimeZoneSelection = 0;
    std::int16_t DaylightSavingsTime = 0;
    std::int16_t DST_RB_Manual = 0;
    std::int16_t DST_RB_US = 0;
    std::int16_t DST_RB_UK = 0;
    std::int16_t DST_RB_Europe = 0;
    std::int16_t RestoredUpdateInterval = 0;
    std::int16_t Radio1 = 0;
    std::int16_t Radio2 = 0;
    std::int16_t Radio3 = 0;
    std::int16_t Radio4 = 0;
    std::int16_t RBNormal = 0;
    std::int16_t RBReverse = 0;
    std::int32_t BackgroundSelection = 0;
    std::int16_t AlwaysOnTop = 0;

    // Derived while loading and when the dialog closes; never stored.
    std::int16_t IconicUpdateInterval = 0;
    char ZoneLabel[51] = {};
    char BackgroundName[13] = {};
};

extern SettingsRecord Settings;

// The program's own version: the texts are what the file is written with,
// the numbers what a stored version is compared with.
inline constexpr std::int16_t ProgramVersionMajor = 2;
inline constexpr std::int16_t ProgramVersionMinor = 6;
inline constexpr char ProgramVersionMajorText[] = "2";
inline constexpr char ProgramVersionMinorText[] = "6";

inline constexpr char DefaultIconTitle[] = "Mars C.M.=~C";

// Seconds of the iconic timer for Radio1..Radio4; the last set one wins.
void UpdateIconicInterval();
