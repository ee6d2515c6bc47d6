#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "log_entry.h"
#include "result.h"

namespace kestrane {

// The observing log's database: SQLite through Qt SQL, one file. Its schema
// carries a version (PRAGMA user_version) and is brought up to date one
// step at a time; it runs in WAL with a busy timeout, and each change is one
// transaction, so that the desktop and any number of kestrane-cm runs may
// write at once and a killed process loses nothing it reported as saved.
class ObservationLog {
public:
    // SQLite's own mark in the file's header: the log is "KSTR".
    static constexpr std::uint32_t ApplicationId = 0x4B535452;
    static constexpr int SchemaVersion = 1;

    // Opened, or made when the file is missing. A file that is not a
    // SQLite file, a SQLite file that is not Kestrane's log, one of a newer
    // schema, or (with `writable`) one it may not write, is refused with the
    // reason and left as it is.
    static Result<std::unique_ptr<ObservationLog>> Open(const std::string& path, bool writable);
    ~ObservationLog();
    ObservationLog(const ObservationLog&) = delete;
    ObservationLog& operator=(const ObservationLog&) = delete;

    Result<std::int64_t> Add(const LogEntry& entry);
    // All of them in one transaction, or none; their ids. With `keepIds`
    // each goes in under its own id (an entry taken back after its removal),
    // refused when the id is taken.
    Result<std::vector<std::int64_t>> AddAll(const std::vector<LogEntry>& entries, bool keepIds);
    // False when there is no entry of that id.
    Result<bool> Update(const LogEntry& entry);
    Result<bool> Remove(std::int64_t id);
    Result<std::optional<LogEntry>> Find(std::int64_t id) const;
    Result<std::vector<LogEntry>> List(const std::optional<Instant>& from, const std::optional<Instant>& to) const;

    struct Connection;  // the database's, kept out of this header

private:
    explicit ObservationLog(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace kestrane
