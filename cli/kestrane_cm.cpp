#include "kestrane_cm.h"

#include "cm_options.h"
#include "cm_report.h"
#include "cm_transits.h"
#include "meridian_model.h"
#include "settings_file.h"
#include "system_zone.h"
#include "text_encoding.h"

namespace kestrane {
CmResult CmFailure(const std::string& message) { return {2, {}, "kestrane-cm: " + message + "\n"}; }

std::optional<std::string> LoadCmSettings(const std::optional<std::string>& iniPath, Settings& settings) {
    const SettingsFile file = iniPath ? SettingsFile(*iniPath) : SettingsFile();
    const auto cannotRead = [&](const std::string& why) {
        return "cannot read settings file '" + ControlCharactersEscaped(file.path()) + "': " + ControlCharactersEscaped(why);
    };
    if (iniPath && !file.Exists()) return cannotRead("No such file or directory");
    LoadResult loaded = file.Load();
    if (loaded.problem) return cannotRead(*loaded.problem);
    settings = loaded.settings;
    return std::nullopt;
}

CivilTime CmReading(const CmOptions& options, const Clock& clock) {
    return options.HasAt ? MakeCivilTime(options.Year, options.Month, options.Day, options.Hour, options.Minute,
                                         options.Second)
                         : clock.Now();
}

std::optional<std::string> ComputerZoneProblem(const Settings& settings, const CmOptions& options,
                                               const CivilTime& reading, const std::string& readingOption) {
    if (!settings.systemTimeZone || options.UtOffset) return std::nullopt;
    if (const auto problem = UnusableTimeZoneSetting()) return ControlCharactersEscaped(*problem);
    if (options.HasAt && SystemZoneOffset(reading).kind == LocalReadingKind::Skipped)
        return readingOption + " names a time that does not exist in this computer's time zone "
                               "(the clocks skip it when summer time begins)";
    return std::nullopt;
}

CmResult RunKestraneCm(const std::vector<std::string>& arguments, const Clock& clock) {
    if (AsksForTransits(arguments)) return RunTransits(arguments, clock);
    std::vector<const char*> argv = {"kestrane-cm"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const CmParseResult parsed = ParseCmOptions(static_cast<int>(argv.size()), argv.data());
    if (!parsed.Error.empty()) return CmFailure(parsed.Error);
    const CmOptions& options = parsed.Options;
    if (options.ShowHelp) return {0, CmUsage, {}};

    // One reading for the whole run, so the zone, the date texts and the
    // meridian all describe the same instant.
    const CivilTime now = CmReading(options, clock);

    Settings settings;
    if (const auto problem = LoadCmSettings(options.IniPath, settings)) return CmFailure(*problem);
    if (options.Template) {
        settings.iconTitle = Utf8ToWindows1252(*options.Template);
        if (settings.iconTitle.empty()) settings.iconTitle = DefaultTitleTemplate;
    }
    // The picture the real-time icon would show, whatever the update mode.
    settings.realTime = 1;
    if (options.SystemZone) settings.systemTimeZone = 1;
    if (options.Precise) settings.preciseEphemeris = 1;

    if (const auto problem = ComputerZoneProblem(settings, options, now, "--at")) return CmFailure(*problem);

    MeridianModel model;
    model.TakeSettings(settings, now);
    if (options.UtOffset) model.SetUtOffset(*options.UtOffset);
    model.Tick(now);
    if (options.Precise && model.reading().ephemeris != EphemerisKind::Precise)
        return CmFailure("the precise ephemeris covers 1900 to 2100 (UTC) only");

    const auto fields = CollectCmFields(model);
    return {0, options.Json ? FormatCmJson(fields) : FormatCmLines(fields), {}};
}

}  // namespace kestrane
