#include "settings_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "background_table.h"
#include "profile_file.h"
#include "settings_record.h"
#include "time_zone.h"
#include "title_template.h"

namespace {

std::string FilePath = "KESTRANE.INI";

constexpr int NumberBufferSize = 10;

// atol: leading blanks, an optional sign, digits up to the first other
// character; no digits give 0. The 9-character cut keeps it within a long.
long TextToLong(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) value = value * 10 + (*text++ - '0');
    return negative ? -value : value;
}

std::int16_t LowSixteenBits(long value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
}

class SettingsReader {
public:
    explicit SettingsReader(const ProfileFile& profile) : profile_(profile) {}

    std::int16_t Number(const char* key, const char* defaultText, char* buffer) const {
        profile_.GetString(SettingsSection, key, defaultText, buffer, NumberBufferSize);
        return LowSixteenBits(TextToLong(buffer));
    }
    std::int16_t Number(const char* key, const char* defaultText) { return Number(key, defaultText, shared_); }

private:
    const ProfileFile& profile_;
    char shared_[NumberBufferSize] = {};
};


}  // namespace

const char* SettingsFilePath() { return FilePath.c_str(); }
void SetSettingsFilePath(const char* path) { FilePath = path; }

bool SettingsFileExists() { return ProfileFileExists(FilePath.c_str()); }

void LoadSettings() {
    ProfileFile profile;
    profile.Load(FilePath.c_str());
    SettingsReader read(profile);
    SettingsRecord& s = Settings;

    char majorBuffer[NumberBufferSize];
    char minorBuffer[NumberBufferSize];
    s.VersionMajor = read.Number("VersionMajor", ProgramVersionMajorText, majorBuffer);
    s.VersionMinor = read.Number("VersionMinor", ProgramVersionMinorText, minorBuffer);

    profile.GetString(SettingsSection, "IconTitle", DefaultIconTitle, s.IconTitle, sizeof s.IconTitle);
    ScanTitleTemplate();

    // A row outside the table (a hand-edited file) falls back to the default,
    // so every table lookup stays in range and the next save writes a real row.
    s.TimeZoneSelection = read.Number("TimeZoneSelection", "5");
    if (s.TimeZoneSelection < 0 || s.TimeZoneSelection >= ZoneCount) s.TimeZoneSelection = DefaultZoneRow;
    static_assert(sizeof s.ZoneLabel == sizeof ZoneTable[0].Label);
    std::memcpy(s.ZoneLabel, ZoneTable[s.TimeZoneSelection].Label, sizeof s.ZoneLabel);

    s.DaylightSavingsTime = read.Number("DaylightSavingsTime", "1");
    s.DST_RB_Manual = read.Number("DST_RB_Manual", "0");
    s.DST_RB_US = read.Number("DST_RB_US", "1");
    s.DST_RB_UK = read.Number("DST_RB_UK", "0");
    s.DST_RB_Europe = read.Number("DST_RB_Europe", "0");
    ApplyTimeZone();

    s.RestoredUpdateInterval = read.Number("RestoredUpdateInterval", "5");
    s.Radio1 = read.Number("Radio1", "1");
    s.Radio2 = read.Number("Radio2", "0");
    s.Radio3 = read.Number("Radio3", "0");
    s.Radio4 = read.Number("Radio4", "0");
    UpdateIconicInterval();

    s.RBNormal = read.Number("RBNormal", "1");
    s.RBReverse = read.Number("RBReverse", "0");

    s.BackgroundSelection = read.Number("BackgroundSelection", "0");
    if (s.BackgroundSelection < 0 || s.BackgroundSelection >= BackgroundCount)
        s.BackgroundSelection = DefaultBackgroundRow;
    static_assert(sizeof s.BackgroundName == sizeof BackgroundTable[0].Name);
    std::memcpy(s.BackgroundName, BackgroundTable[s.BackgroundSelection].Name, sizeof s.BackgroundName);

    s.AlwaysOnTop = read.Number("AlwaysOnTop", "0");
}

std::int16_t SaveSettings() {
    // Start from the file as it is, so other sections, comments and unknown keys survive.
    ProfileFile profile;
    profile.Load(FilePath.c_str());
    const SettingsRecord& s = Settings;
    profile.SetString(SettingsSection, "VersionMajor", ProgramVersionMajorText);
    profile.SetString(SettingsSection, "VersionMinor", ProgramVersionMinorText);
    profile.SetString(SettingsSection, "IconTitle", s.IconTitle);

    const struct {
        const char* Key;
        long Value;
    } numbers[] = {
        {"TimeZoneSelection", s.TimeZoneSelection},
        {"DaylightSavingsTime", s.DaylightSavingsTime},
        {"DST_RB_Manual", s.DST_RB_Manual},
        {"DST_RB_US", s.DST_RB_US},
        {"DST_RB_UK", s.DST_RB_UK},
        {"DST_RB_Europe", s.DST_RB_Europe},
        {"RestoredUpdateInterval", s.RestoredUpdateInterval},
        {"Radio1", s.Radio1},
        {"Radio2", s.Radio2},
        {"Radio3", s.Radio3},
        {"Radio4", s.Radio4},
        {"RBNormal", s.RBNormal},
        {"RBReverse", s.RBReverse},
        {"BackgroundSelection", s.BackgroundSelection},
        {"AlwaysOnTop", s.AlwaysOnTop},
    };
    char buffer[NumberBufferSize];
    for (const auto& number : numbers) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(LowSixteenBits(number.Value)));
        profile.SetString(SettingsSection, number.Key, buffer);
    }
    return profile.SaveAtomically(FilePath.c_str()) ? 0 : -1;
}
