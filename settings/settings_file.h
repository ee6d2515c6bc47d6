#pragma once
#include <string>

#include "settings.h"

namespace kestrane {

inline constexpr char SettingsSection[] = "Kestrane";
inline constexpr char DefaultSettingsFileName[] = "KESTRANE.INI";

// KESTRANE.INI: the settings in section [Kestrane] of an INI file that may
// hold anything else besides, which a save keeps.
class SettingsFile {
public:
    explicit SettingsFile(std::string path = DefaultSettingsFileName) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool Exists() const;

    // The defaults for whatever is missing or unreadable; rows out of range
    // read as the default row.
    Settings Load() const;

    // Writes the program's keys in one atomic replace. False, with the file
    // exactly as it was, when it cannot be written.
    bool Save(const Settings& settings) const;

private:
    std::string path_;
};

}  // namespace kestrane
