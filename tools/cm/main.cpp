// kestrane-cm: the central meridian of Mars in a terminal, computed exactly as
// the desktop program computes it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "ansi_text.h"
#include "calendar_fields.h"
#include "clock_source.h"
#include "cm_options.h"
#include "cm_report.h"
#include "settings_file.h"
#include "settings_record.h"
#include "time_zone.h"
#include "title_template.h"
#include "update_cycle.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "kestrane-cm: %s\n", message.c_str());
    return 2;
}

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

int main(int argc, char** argv) {
    const CmParseResult parsed = ParseCmOptions(argc, argv);
    if (!parsed.Error.empty()) return Fail(parsed.Error);
    const CmOptions& options = parsed.Options;
    if (options.ShowHelp) {
        std::fputs(CmUsage, stdout);
        return 0;
    }

    // One reading for the whole run, so the zone, the date texts and the
    // meridian all describe the same instant.
    if (options.HasAt) {
        SetWallClock(options.Year, options.Month, options.Day, options.Hour, options.Minute, options.Second);
    } else {
        const LocalClockRecord now = SampleClock();
        SetWallClock(now.Year + 1900, now.Month + 1, now.Day, now.Hour, now.Minute, now.Second);
    }

    if (options.IniPath) {
        if (const std::string problem = CheckReadable(*options.IniPath); !problem.empty()) return Fail(problem);
        SetSettingsFilePath(options.IniPath->c_str());
    }
    LoadSettings();

    if (options.UtOffset) UtOffsetHours = *options.UtOffset;
    if (options.Template) {
        const std::string text = Utf8ToWindows1252(*options.Template);
        std::snprintf(Settings.IconTitle, sizeof Settings.IconTitle, "%s", text.c_str());
        if (Settings.IconTitle[0] == '\0') std::strcpy(Settings.IconTitle, DefaultIconTitle);
        ScanTitleTemplate();
    }
    // The frame the real-time icon would show, whatever the update mode.
    Settings.Radio1 = 1;

    FillCalendarFields();
    UpdateTick();

    const auto fields = CollectCmFields();
    const std::string out = options.Json ? FormatCmJson(fields) : FormatCmLines(fields);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
