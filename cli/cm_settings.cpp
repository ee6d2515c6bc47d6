#include "cm_settings.h"

#include <cstdlib>

#include "settings_file.h"
#include "text_encoding.h"

namespace kestrane {

std::optional<std::string> InstalledSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // As the XDG base directories have it, a relative value is ignored.
    if (config && config[0] == '/') return std::string(config) + "/kestrane/" + DefaultSettingsFileName;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/kestrane/" + DefaultSettingsFileName;
    return std::nullopt;
}

Result<CmSettings> LoadCmSettings(const std::optional<std::string>& iniPath) {
    std::optional<SettingsFile> file;
    if (iniPath) {
        file.emplace(*iniPath);
    } else if (SettingsFile here; here.Exists()) {
        file = here;
    } else if (const auto installed = InstalledSettingsPath(); installed && SettingsFile(*installed).Exists()) {
        file.emplace(*installed);
    }
    CmSettings found;
    found.settings = FirstRunSettings();
    if (!file) return found;

    const auto cannotRead = [&](const std::string& why) {
        return Failure{"cannot read settings file '" + ControlCharactersEscaped(file->path()) +
                       "': " + ControlCharactersEscaped(why)};
    };
    if (!file->Exists()) return cannotRead("No such file or directory");
    const LoadResult loaded = file->Load();
    if (loaded.problem) return cannotRead(*loaded.problem);
    found.path = file->path();
    if (loaded.holdsSettings) found.settings = loaded.settings;
    found.siteProblem = loaded.siteProblem;
    return found;
}

}  // namespace kestrane
