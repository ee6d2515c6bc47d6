#include "settings_file.h"

#include <cctype>
#include <cstdio>

#include "ini_file.h"
#include "settings_keys.h"

namespace kestrane {

std::int16_t ParseStoredNumber(std::string_view text) {
    // The file was always read through a ten-byte buffer.
    text = text.substr(0, 9);
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) value = value * 10 + (text[i++] - '0');
    if (negative) value = -value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
}

bool SettingsFile::Exists() const { return PathExists(path_); }

Settings SettingsFile::Load() const {
    IniFile ini;
    ini.Load(path_);
    Settings s;
    const auto number = [&](const char* key, auto& field) {
        if (const auto text = ini.Value(SettingsSection, key)) field = ParseStoredNumber(*text);
    };
    number(VersionMajorKey, s.versionMajor);
    number(VersionMinorKey, s.versionMinor);
    if (const auto title = ini.Value(SettingsSection, IconTitleKey)) s.iconTitle = *title;
    for (const NumberKey& key : NumberKeys) {
        if (key.small) number(key.name, s.*key.small);
        if (key.wide) number(key.name, s.*key.wide);
    }

    // A row outside its table (a hand-edited file) reads as the default, so
    // every lookup stays in range and the next save writes a real row.
    if (s.zoneRow < 0 || s.zoneRow >= static_cast<int>(ZoneTable.size())) s.zoneRow = DefaultZoneRow;
    if (s.backgroundRow < 0 || s.backgroundRow >= static_cast<int>(BackgroundTable.size())) s.backgroundRow = 0;
    return s;
}

bool SettingsFile::Save(const Settings& s) const {
    // Start from the file as it is, so other sections, comments and unknown keys survive.
    IniFile ini;
    ini.Load(path_);
    char text[16];
    std::snprintf(text, sizeof text, "%d", KestraneVersionMajor);
    ini.SetValue(SettingsSection, VersionMajorKey, text);
    std::snprintf(text, sizeof text, "%d", KestraneVersionMinor);
    ini.SetValue(SettingsSection, VersionMinorKey, text);
    ini.SetValue(SettingsSection, IconTitleKey, s.iconTitle.view());
    for (const NumberKey& key : NumberKeys) {
        const long value = key.small ? s.*key.small : s.*key.wide;
        std::snprintf(text, sizeof text, "%d",
                      static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF))));
        ini.SetValue(SettingsSection, key.name, text);
    }
    return ini.SaveAtomically(path_);
}

}  // namespace kestrane
