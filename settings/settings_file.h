#pragma once
#include <cstdint>

// KESTRANE.INI in the working directory unless a path is set (the tool's --ini).
const char* SettingsFilePath();
void SetSettingsFilePath(const char* path);

inline constexpr char SettingsSection[] = "Kestrane";

bool SettingsFileExists();

// Fills Settings from the file (defaults for whatever is missing), with the
// title scan, zone offset and iconic interval worked out along the way.
void LoadSettings();

// Writes the whole section in one atomic replace. Returns -1, with the file
// untouched, when it cannot be written; 0 on success.
std::int16_t SaveSettings();
