#include "cm_log.h"

#include <cstdio>

#include "cm_forms.h"
#include "cm_settings.h"
#include "log_book.h"
#include "log_fields.h"
#include "log_json.h"
#include "path_walk.h"
#include "text_encoding.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

// key=value lines, as kestrane-cm's other output; only the fields it has.
std::string EntryLines(const LogEntry& entry) {
    std::string out;
    for (const LogField& f : LogFields())
        if (const std::string value = f.get(entry); !value.empty()) out += std::string(f.key) + "=" + ControlCharactersEscaped(value) + "\n";
    return out;
}

// One line an entry: when, the meridian and the seeing, and the notes' start.
std::string ListLine(const LogEntry& e) {
    char line[160];
    std::snprintf(line, sizeof line, "%6lld  %s UT  CM %5.1f  De %+5.1f  Ls %5.1f  D %4.1f\"", static_cast<long long>(e.id),
                  LogTimeText(e.start).substr(0, 16).c_str(), e.atStart.centralMeridian, e.atStart.subEarthLatitude,
                  e.atStart.solarLongitude, e.atStart.apparentDiameter);
    std::string text = line;
    if (e.fields.seeing) text += "  " + SeeingText(*e.fields.seeing);
    if (!e.fields.notes.empty()) text += "  " + ControlCharactersEscaped(e.fields.notes.substr(0, 60));
    return text + "\n";
}

CmResult AddEntry(const CmOptions& options, const CmRun& run) {
    LogRequest request;
    request.start = run.instant;
    if (options.until) {
        const Result<Instant> end = run.zone.InstantOf(*options.until);
        if (!end) return CmFailure("--until names " + end.reason());
        request.end = *end;
    }
    if (options.site) {
        request.site = ReadSite(*options.site);
        if (!request.site)
            return CmFailure("--site needs LAT,LON in degrees (latitude -90 to 90, east longitude -180 to 360), not '" +
                             ControlCharactersEscaped(*options.site) + "'");
        if (run.siteZone) request.siteZone = run.siteZone->name();
    } else if (const auto site = SiteOf(run.settings)) {
        request.site = site;
        request.siteName = Windows1252ToUtf8(std::string(run.settings.siteName.view()).c_str());
        if (run.siteZone) request.siteZone = run.siteZone->name();
    }
    if (request.siteZone.empty()) request.siteZone = run.zone.name().empty() ? ZoneTextAt(run.zone, run.instant) : run.zone.name();
    ObserverFields& f = request.fields;
    if (options.seeing) {
        const Result<Seeing> seeing = ParseSeeing(*options.seeing);
        if (!seeing) return CmFailure("--" + ControlCharactersEscaped(seeing.reason()));
        f.seeing = *seeing;
    }
    f.transparency = options.transparency.value_or("");
    f.instrument = options.instrument.value_or("");
    f.magnification = options.magnification;
    f.filters = options.filters.value_or("");
    f.observer = options.observer.value_or("");
    f.notes = options.notes.value_or("");
    request.attachFiles = options.attach;

    Result<LogBook> book = LogBook::Open(options.logPath.value_or(DefaultLogPath()));
    if (!book) return CmFailure(ControlCharactersEscaped(book.reason()));
    const Result<LogEntry> added = book->Add(request);
    if (!added) return CmFailure(ControlCharactersEscaped(added.reason()));
    return {0, options.json ? LogEntryJson(*added) + "\n" : EntryLines(*added), run.note};
}

CmResult ListEntries(const CmOptions& options, const CmRun& run) {
    std::optional<Instant> from, to;
    if (options.at) from = run.instant;
    if (options.to) {
        // Through the whole of that day.
        const CivilTime next = CivilTimeFromWallClockSeconds(WallClockSeconds(*options.to) + 86400);
        const Result<Instant> end = run.zone.InstantOf(next);
        if (!end) return CmFailure("--to names " + end.reason());
        to = *end;
    }
    if (from && to && !(SecondsBetween(from->tt, to->tt) > 0)) return CmFailure("--to must not come before --from");
    const std::string path = options.logPath.value_or(DefaultLogPath());
    std::vector<LogEntry> entries;
    // A log not made yet holds no entries.
    if (SomethingAt(path)) {
        Result<LogBook> book = LogBook::Open(path, false);
        if (!book) {
            if (book.reason().find("holds no entries yet") == std::string::npos)
                return CmFailure(ControlCharactersEscaped(book.reason()));
        } else {
            Result<std::vector<LogEntry>> listed = book->List(from, to);
            if (!listed) return CmFailure(ControlCharactersEscaped(listed.reason()));
            entries = std::move(*listed);
        }
    }
    if (options.csvPath) return {0, LogCsv(entries), run.note};
    if (options.json) {
        return {0, LogJson(entries) + "\n", run.note};
    }
    std::string out;
    for (const LogEntry& e : entries) out += ListLine(e);
    return {0, out, run.note};
}

}  // namespace

CmResult RunLog(const CmOptions& options, const Clock& clock) {
    if (options.showHelp) return {0, LogUsage, {}};
    if (options.command == CmCommand::LogForm) {
        const Result<CmSettings> found = LoadCmSettings(options.iniPath);
        if (!found) return CmFailure(found.reason());
        const std::string path = options.logPath.value_or(DefaultLogPath());
        if (!SomethingAt(path)) return CmFailure("the observing log " + path + " holds no entries yet");
        Result<LogBook> book = LogBook::Open(path, false);
        if (!book) return CmFailure(ControlCharactersEscaped(book.reason()));
        const Result<std::optional<LogEntry>> entry = book->Find(options.formId);
        if (!entry) return CmFailure(ControlCharactersEscaped(entry.reason()));
        if (!*entry) return CmFailure("the observing log has no entry " + std::to_string(options.formId));
        return RunLogForm(**entry, *options.outputPath, FormOptionsOf(found->settings));
    }
    // The moment (--at, or --from's day) read in the run's zone, as elsewhere.
    const Result<CmRun> run = PrepareCmRun(options, clock);
    if (!run) return CmFailure(run.reason());
    return options.command == CmCommand::LogAdd ? AddEntry(options, *run) : ListEntries(options, *run);
}

}  // namespace kestrane
