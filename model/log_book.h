#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "log_entry.h"
#include "observation_log.h"
#include "result.h"

namespace kestrane {

// The numbers Kestrane fills in at an instant, on the precise ephemeris,
// with Mars' and the Sun's altitudes from the site when there is one.
// Refused outside 1900 to 2100.
Result<LogNumbers> LogNumbersAt(const Instant& instant, const std::optional<ObservingSite>& site);

// What an observer asks to log: the moment (and its end), the site, the
// fields, and the files to attach.
struct LogRequest {
    Instant start;
    std::optional<Instant> end;
    std::optional<ObservingSite> site;
    std::string siteName;
    std::string siteZone;
    ObserverFields fields;
    std::vector<std::string> attachFiles;  // paths of the originals
};

// The entry for a request, its numbers filled in at the start and the end;
// the attachments not yet copied.
Result<LogEntry> MakeLogEntry(const LogRequest& request);

// Where the log lives: $XDG_DATA_HOME/kestrane/observations.sqlite
// ($HOME/.local/share when XDG_DATA_HOME is not an absolute path), with its
// attachments in the attachments folder beside it.
std::string DefaultLogPath();
std::string AttachmentsFolderOf(const std::string& logPath);

// The log as the program uses it: entries made, their files attached
// (copied link-safely into the attachments folder under the BAA's names)
// and added in one transaction each.
class LogBook {
public:
    // The log at `path`, made with its folder when missing. Refused, with
    // the reason, for a file that is not Kestrane's log, one it may not
    // write (with `writable`), or a path through another user's link.
    static Result<LogBook> Open(const std::string& path, bool writable = true);

    // The entry made, its attachments copied and the whole added; its id.
    // Nothing is left behind when any part fails.
    Result<LogEntry> Add(const LogRequest& request);
    // Entries as they are, numbers and attachments' names kept, all in one
    // transaction or none: an import (new ids) or a removal taken back
    // (`keepIds`: the entry returns under the id it had). Their ids.
    Result<std::vector<std::int64_t>> AddAll(const std::vector<LogEntry>& entries, bool keepIds = false);
    Result<bool> Update(const LogEntry& entry);
    // The same with more files attached, copied as Add copies them; the
    // entry as saved. Nothing is left behind when any part fails.
    Result<LogEntry> Update(const LogEntry& entry, const std::vector<std::string>& attachFiles);
    Result<bool> Remove(std::int64_t id);
    Result<std::optional<LogEntry>> Find(std::int64_t id) const;
    // By their start, within [from, to) where given, oldest first.
    Result<std::vector<LogEntry>> List(const std::optional<Instant>& from = std::nullopt,
                                       const std::optional<Instant>& to = std::nullopt) const;

    const std::string& path() const { return path_; }
    std::string attachmentsFolder() const { return AttachmentsFolderOf(path_); }

private:
    // The files copied under the entry's names, added to its attachments;
    // the reason, with none of them left, when one cannot be.
    std::optional<std::string> attach(LogEntry& entry, const std::vector<std::string>& files) const;
    void detach(const LogEntry& entry, std::size_t from) const;
    LogBook(std::string path, std::shared_ptr<ObservationLog> log) : path_(std::move(path)), log_(std::move(log)) {}
    std::string path_;
    std::shared_ptr<ObservationLog> log_;
};

}  // namespace kestrane
