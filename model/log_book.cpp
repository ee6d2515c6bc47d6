/*
 * Fills in the numbers of an observation, keeps its attached files in a folder beside the log, and
 * stores the entry through ObservationLog. The database and the folder share no transaction, so
 * files are copied first and the entry is saved after them; when a step fails, the copies made by
 * that call are unlinked again. An entry holds the bare names of its attachments, which are
 * resolved against the folder derived from the log's path.
 */
#include "log_book.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "file_access.h"
#include "mars_observation.h"
#include "observer_numbers.h"
#include "path_walk.h"

namespace kestrane {
namespace {

// A drawing or an image; far larger is no attachment an observer sends.
constexpr std::size_t LargestAttachment = 256u << 20;

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result can be joined or
// opened in each case.
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The folder made, as the user's alone, where missing.
std::optional<std::string> MakeFolder(const std::string& folder) {
    std::error_code error;
    // A folder that is already there keeps its permissions; only one made here is narrowed to its
    // owner.
    if (std::filesystem::is_directory(folder, error)) return std::nullopt;
    std::filesystem::create_directories(folder, error);
    if (error) return "its folder " + folder + " cannot be made: " + error.message();
    ::chmod(folder.c_str(), 0700);
    return std::nullopt;
}

// Links are not followed, so even a link that points nowhere counts as taken.
bool NameTaken(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// The original read through a link-safe walk, written under its new name
// (with "-2", "-3" ... when the minute already has one) in one step.
Result<std::string> CopyAttachment(const std::string& source, const std::string& folder, const std::string& name) {
    const auto refused = [&](const std::string& why) { return Failure{"cannot attach " + source + ": " + why}; };
    const FileRead original = ReadWholeFile(source, LargestAttachment);
    if (original.kind == FileRead::Kind::Missing) return refused("there is no such file");
    if (original.kind != FileRead::Kind::Read) return refused(original.reason);
    const PathCheck into = CheckPath(folder + "/" + name);
    // Missing is the usual answer for a new name, and Regular means that the name is in use, which
    // the numbering below resolves. Other kinds are refused.
    if (into.kind != PathCheck::Kind::Missing && into.kind != PathCheck::Kind::Regular) return refused(into.reason);
    if (!into.folder.valid()) return refused("the attachments folder " + folder + " is missing");
    std::string stem = name, extension;
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    std::string chosen = name;
    // Tried in the same open folder that ReplaceFile writes to. With "a.png" and "a-2.png"
    // present, the copy becomes "a-3.png"; the number goes before the last dot so that the
    // extension survives.
    for (int n = 2; NameTaken(into.folder.get(), chosen); ++n) chosen = stem + "-" + std::to_string(n) + extension;
    const std::string error = ReplaceFile(into.folder.get(), chosen, nullptr, original.bytes);
    if (!error.empty()) return refused(error);
    return chosen;
}

}  // namespace

Result<LogNumbers> LogNumbersAt(const Instant& instant, const std::optional<ObservingSite>& site) {
    if (!HasTimeScales(instant)) return Failure{OutsidePreciseYears};
    // One geometry serves the disk numbers and the altitudes alike, so they describe the same
    // instant. Without a site the two altitudes are not assigned.
    const MarsGeometry geometry = LocateMars(instant.tt);
    const MarsObservation o = DescribeMars(geometry);
    const ObserverNumbers n = ObserverNumbersOf(geometry, o);
    LogNumbers numbers;
    numbers.centralMeridian = o.centralMeridian;
    numbers.subEarthLatitude = o.subEarthLatitude;
    numbers.subSolarLatitude = o.subSolarLatitude;
    numbers.solarLongitude = o.solarLongitude;
    numbers.apparentDiameter = o.apparentDiameter;
    numbers.phaseAngle = o.phaseAngle;
    numbers.illuminatedFraction = o.illuminatedFraction;
    numbers.northPolePositionAngle = o.northPolePositionAngle;
    numbers.defectPositionAngle = n.sky.defectPositionAngle;
    numbers.magnitude = n.magnitude;
    if (site) {
        const SkyAltitudes sky = AltitudesFrom(instant, geometry, n.sky, *site);
        numbers.marsAltitude = sky.mars;
        numbers.sunAltitude = sky.sun;
    }
    return numbers;
}

Result<LogEntry> MakeLogEntry(const LogRequest& request) {
    // Written as "not greater than zero", so that an end equal to the start is refused too.
    if (request.end && !(SecondsBetween(request.start.tt, request.end->tt) > 0))
        return Failure{"the observation must end after it begins"};
    const Result<LogNumbers> atStart = LogNumbersAt(request.start, request.site);
    if (!atStart) return atStart.failure();
    LogEntry entry;
    entry.start = request.start;
    entry.end = request.end;
    entry.site = request.site;
    entry.siteName = request.siteName;
    entry.siteZone = request.siteZone;
    entry.atStart = *atStart;
    if (request.end) {
        const Result<LogNumbers> atEnd = LogNumbersAt(*request.end, request.site);
        if (!atEnd) return atEnd.failure();
        entry.atEnd = *atEnd;
    }
    entry.fields = request.fields;
    return entry;
}

std::string DefaultLogPath() {
    // An unset, empty or relative value falls through to HOME, and a HOME that is no absolute path
    // falls through to the current folder.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && *data == '/') base = data;
    else if (const char* home = std::getenv("HOME"); home && *home == '/') base = std::string(home) + "/.local/share";
    else base = ".";
    return base + "/kestrane/observations.sqlite";
}

std::string AttachmentsFolderOf(const std::string& logPath) { return ParentOf(logPath) + "/attachments"; }

// With `writable` the folder is made before the path is checked; a read-only opening makes no
// folder.
Result<LogBook> LogBook::Open(const std::string& path, bool writable) {
    const auto refused = [&](const std::string& why) { return Failure{"the observing log " + path + " " + why}; };
    if (path.empty()) return Failure{"no file named for the observing log"};
    if (writable)
        if (const auto problem = MakeFolder(ParentOf(path))) return refused(*problem);
    // The log's path walked as the settings file's is: never through a link another user planted.
    const PathCheck check = CheckPath(path);
    switch (check.kind) {
        case PathCheck::Kind::ForeignLink:
        case PathCheck::Kind::DanglingLink:
        case PathCheck::Kind::NotRegular:
        case PathCheck::Kind::Unusable: return refused("cannot be used: " + check.reason);
        case PathCheck::Kind::Missing:
        case PathCheck::Kind::Regular: break;
    }
    // For an existing file the book keeps the target that the check arrived at, so path() and the
    // attachments folder follow the target and not the path as given.
    const std::string target = check.kind == PathCheck::Kind::Regular ? check.target : path;
    auto log = ObservationLog::Open(target, writable);
    if (!log) return log.failure();
    // Copies of a LogBook share this one open log.
    return LogBook(target, std::shared_ptr<ObservationLog>(std::move(*log)));
}

Result<LogEntry> LogBook::Add(const LogRequest& request) {
    Result<LogEntry> made = MakeLogEntry(request);
    if (!made) return made;
    LogEntry entry = std::move(*made);
    // The files first, under their names; taken back when the entry cannot be added.
    if (auto problem = attach(entry, request.attachFiles)) return Failure{*problem};
    const Result<std::int64_t> id = log_->Add(entry);
    if (!id) {
        // A new entry starts without attachments, so counting from 0 takes back exactly the files
        // copied for it.
        detach(entry, 0);
        return id.failure();
    }
    entry.id = *id;
    return entry;
}

std::optional<std::string> LogBook::attach(LogEntry& entry, const std::vector<std::string>& files) const {
    const std::string folder = attachmentsFolder();
    if (files.empty()) return std::nullopt;
    if (const auto problem = MakeFolder(folder)) return "cannot attach: " + *problem;
    // Marks where this call's own files begin. An entry with two attachments that gains three has
    // `had` = 2, and a failure removes indices 2 onwards, leaving the first two on disk and in the
    // list.
    const std::size_t had = entry.attachments.size();
    for (const std::string& source : files) {
        // The name depends on the entry's start and observer, so both must be set by now. Each
        // copy is on disk before the next is named, so two files with the same name get different
        // numbers.
        const Result<std::string> copied =
            CopyAttachment(source, folder, AttachmentName(entry.start, entry.fields.observer, source));
        if (!copied) {
            detach(entry, had);
            entry.attachments.resize(had);
            return copied.reason();
        }
        entry.attachments.push_back(*copied);
    }
    return std::nullopt;
}

void LogBook::detach(const LogEntry& entry, std::size_t from) const {
    const std::string folder = attachmentsFolder();
    for (std::size_t i = from; i < entry.attachments.size(); ++i)
        ::unlink((folder + "/" + entry.attachments[i]).c_str());
}

Result<LogEntry> LogBook::Update(const LogEntry& entry, const std::vector<std::string>& attachFiles) {
    // Works on a copy, so `entry` still holds the old attachment count, which tells detach below
    // where the new files start.
    LogEntry changed = entry;
    if (auto problem = attach(changed, attachFiles)) return Failure{*problem};
    const Result<bool> updated = log_->Update(changed);
    // The log can fail, or answer false when it has no such entry. Either way no saved entry would
    // name the new files, so they are removed.
    if (!updated || !*updated) {
        detach(changed, entry.attachments.size());
        if (!updated) return updated.failure();
        return Failure{"the entry is no longer in the log"};
    }
    return changed;
}

// Attachment names pass through as they stand; no file is copied or looked for.
Result<std::vector<std::int64_t>> LogBook::AddAll(const std::vector<LogEntry>& entries, bool keepIds) {
    return log_->AddAll(entries, keepIds);
}
Result<bool> LogBook::Update(const LogEntry& entry) { return log_->Update(entry); }
// The book unlinks no attachments here, so an entry put back through AddAll with `keepIds` can
// still find its files under the names it kept.
Result<bool> LogBook::Remove(std::int64_t id) { return log_->Remove(id); }
Result<std::optional<LogEntry>> LogBook::Find(std::int64_t id) const { return log_->Find(id); }
Result<std::vector<LogEntry>> LogBook::List(const std::optional<Instant>& from, const std::optional<Instant>& to) const {
    return log_->List(from, to);
}

}  // namespace kestrane
