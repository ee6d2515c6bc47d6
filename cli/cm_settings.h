#pragma once
#include <optional>
#include <string>

#include "result.h"
#include "settings.h"

namespace kestrane {

// The settings kestrane-cm works with, and the file they came from.
struct CmSettings {
    Settings settings;
    std::optional<std::string> path;  // none when no file was found
    std::optional<std::string> siteProblem;  // why the file's site was refused
};

// Where kestrane-cm looks: the file --ini names (which must exist); else
// KESTRANE.INI in the working directory; else the installed program's own
// file in $XDG_CONFIG_HOME/kestrane (~/.config/kestrane). A file is loaded
// exactly as the program loads it. No file, or one that holds none of the
// program's settings, gives what a first run offers. A file the program
// would refuse to read gives the reason ("cannot read settings file '...': ...").
Result<CmSettings> LoadCmSettings(const std::optional<std::string>& iniPath);

// The installed program's settings file, from the environment; none without a home.
std::optional<std::string> InstalledSettingsPath();

}  // namespace kestrane
