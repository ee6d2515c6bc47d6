#include "kestrane_cm.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cm_options.h"
#include "cm_report.h"
#include "meridian_model.h"
#include "settings_file.h"
#include "system_zone.h"
#include "text_encoding.h"

namespace kestrane {
namespace {

CmResult Fail(const std::string& message) { return {2, {}, "kestrane-cm: " + message + "\n"}; }

// An explicitly named settings file must be a readable file.
std::string CheckReadable(const std::string& path) {
    const std::string shown = ShownOnOneLine(path);
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return "cannot read settings file '" + shown + "': " + std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "settings file '" + shown + "' is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return "cannot read settings file '" + shown + "': " + std::strerror(errno);
    ::close(fd);
    return {};
}

}  // namespace

CmResult RunKestraneCm(const std::vector<std::string>& arguments, const Clock& clock) {
    std::vector<const char*> argv = {"kestrane-cm"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const CmParseResult parsed = ParseCmOptions(static_cast<int>(argv.size()), argv.data());
    if (!parsed.Error.empty()) return Fail(parsed.Error);
    const CmOptions& options = parsed.Options;
    if (options.ShowHelp) return {0, CmUsage, {}};

    // One reading for the whole run, so the zone, the date texts and the
    // meridian all describe the same instant.
    const CivilTime now = options.HasAt ? MakeCivilTime(options.Year, options.Month, options.Day, options.Hour,
                                                        options.Minute, options.Second)
                                        : clock.Now();

    SettingsFile file;
    if (options.IniPath) {
        if (const std::string problem = CheckReadable(*options.IniPath); !problem.empty()) return Fail(problem);
        file = SettingsFile(*options.IniPath);
    }
    Settings settings = file.Load();
    if (options.Template) {
        settings.iconTitle = Utf8ToWindows1252(*options.Template);
        if (settings.iconTitle.empty()) settings.iconTitle = DefaultTitleTemplate;
    }
    // The picture the real-time icon would show, whatever the update mode.
    settings.realTime = 1;
    if (options.SystemZone) settings.systemTimeZone = 1;
    if (options.Precise) settings.preciseEphemeris = 1;

    if (settings.systemTimeZone && !options.UtOffset) {
        if (const auto problem = UnusableTimeZoneSetting()) return Fail(ShownOnOneLine(*problem));
        if (options.HasAt && SystemZoneOffset(now).kind == LocalReadingKind::Skipped)
            return Fail("--at names a time that does not exist in this computer's time zone "
                        "(the clocks skip it when summer time begins)");
    }

    MeridianModel model;
    model.TakeSettings(settings, now);
    if (options.UtOffset) model.SetUtOffset(*options.UtOffset);
    model.Tick(now);
    if (options.Precise && model.reading().ephemeris != EphemerisKind::Precise)
        return Fail("the precise ephemeris covers 1900 to 2100 (UTC) only");

    const auto fields = CollectCmFields(model);
    return {0, options.Json ? FormatCmJson(fields) : FormatCmLines(fields), {}};
}

}  // namespace kestrane
