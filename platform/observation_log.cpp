/*
 * Keeps observing entries and their attachment names in a SQLite file through Qt's SQL classes.
 * Open inspects the file, refuses one that is not a log it can use, and brings the schema up to
 * date before a writable log is handed out. Changes run inside Connection::InTransaction, while
 * Find and List share Select. The column tables at the top drive the schema, the statements, the
 * binding and the reading alike, so EntryColumns, BindEntry and EntryOf must go through the
 * columns in the same order.
 */
#include "observation_log.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace kestrane {
namespace {

// The numbers' columns, at the start and (prefixed "end_") at the end.
struct NumberColumn {
    const char* name;
    double LogNumbers::*value;
};
// These rows also shape the CREATE TABLE of the first migration step. A file already at version 1
// does not run that step again, so a row added here would name a column such a file lacks unless a
// later step adds it.
constexpr std::array<NumberColumn, 10> NumberColumns = {{
    {"central_meridian", &LogNumbers::centralMeridian},
    {"sub_earth_latitude", &LogNumbers::subEarthLatitude},
    {"sub_solar_latitude", &LogNumbers::subSolarLatitude},
    {"solar_longitude", &LogNumbers::solarLongitude},
    {"apparent_diameter", &LogNumbers::apparentDiameter},
    {"phase_angle", &LogNumbers::phaseAngle},
    {"illuminated_fraction", &LogNumbers::illuminatedFraction},
    {"north_pole_position_angle", &LogNumbers::northPolePositionAngle},
    {"defect_position_angle", &LogNumbers::defectPositionAngle},
    {"magnitude", &LogNumbers::magnitude},
}};
struct AltitudeColumn {
    const char* name;
    std::optional<double> LogNumbers::*value;
};
constexpr std::array<AltitudeColumn, 2> AltitudeColumns = {{
    {"mars_altitude", &LogNumbers::marsAltitude},
    {"sun_altitude", &LogNumbers::sunAltitude},
}};
// The observer's texts.
struct TextColumn {
    const char* name;
    std::string ObserverFields::*value;
};
constexpr std::array<TextColumn, 5> TextColumns = {{
    {"transparency", &ObserverFields::transparency},
    {"instrument", &ObserverFields::instrument},
    {"filters", &ObserverFields::filters},
    {"observer", &ObserverFields::observer},
    {"notes", &ObserverFields::notes},
}};

// The numbers at the end are nullable because an entry may have no end; those at the start are NOT
// NULL. The altitudes are nullable in both sets, being optional in LogNumbers itself.
QString NumberColumnsSql(const char* prefix, bool nullable) {
    QString sql;
    for (const NumberColumn& c : NumberColumns)
        sql += QStringLiteral(",\n  %1%2 REAL%3").arg(prefix, c.name, nullable ? "" : " NOT NULL");
    for (const AltitudeColumn& c : AltitudeColumns) sql += QStringLiteral(",\n  %1%2 REAL").arg(prefix, c.name);
    return sql;
}

// Each step brings the schema from its index to the next version, in the
// same transaction as the version's own change.
std::vector<QStringList> MigrationSteps() {
    const QString entries = QStringLiteral(
                                "CREATE TABLE entries (\n"
                                "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                "  start_utc TEXT NOT NULL,\n"
                                "  end_utc TEXT,\n"
                                "  site_latitude REAL,\n"
                                "  site_longitude REAL,\n"
                                "  site_name TEXT NOT NULL DEFAULT '',\n"
                                "  site_zone TEXT NOT NULL DEFAULT ''") +
                            NumberColumnsSql("", false) + NumberColumnsSql("end_", true) +
                            QStringLiteral(",\n  seeing_scale TEXT,\n  seeing_value INTEGER,\n"
                                           "  aperture_mm REAL,\n  magnification INTEGER");
    QString texts;
    for (const TextColumn& c : TextColumns) texts += QStringLiteral(",\n  %1 TEXT NOT NULL DEFAULT ''").arg(c.name);
    // The outer list holds one step, at index 0, which takes a file from version 0 to version 1.
    // Its statements run in order, as the index and the attachments' reference need the entries
    // table.
    return {{
        entries + texts + "\n)",
        "CREATE INDEX entries_by_start ON entries(start_utc)",
        "CREATE TABLE attachments (\n"
        "  entry_id INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE,\n"
        "  position INTEGER NOT NULL,\n"
        "  name TEXT NOT NULL,\n"
        "  PRIMARY KEY (entry_id, position)\n)",
    }};
}

// "2026-12-22 20:42:00.000000": sorts as it reads, and keeps a leap second.
QString UtcText(const Instant& instant) {
    const UtcReading& u = instant.utc;
    char text[40];
    // The seconds are padded to nine characters, so 5.25 becomes "05.250000". List compares these
    // texts in SQL, and that matches the order of time only while every field keeps its width.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%09.6f", u.year, u.month, u.day, u.hour, u.minute,
                  u.second);
    return QString::fromLatin1(text);
}

std::optional<Instant> InstantOfText(const QString& text) {
    UtcReading u{};
    // All six fields must be read, and InstantFromUtc may still refuse the reading they make;
    // either way the caller gets nullopt.
    if (std::sscanf(text.toLatin1().constData(), "%d-%d-%d %d:%d:%lf", &u.year, &u.month, &u.day, &u.hour, &u.minute,
                    &u.second) != 6)
        return std::nullopt;
    const Result<Instant> instant = InstantFromUtc(u);
    if (!instant) return std::nullopt;
    return *instant;
}

// An invalid QVariant is bound as SQL NULL, which EntryOf turns back into an empty optional.
QVariant Optional(const std::optional<double>& value) { return value ? QVariant(*value) : QVariant(); }
QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Whether an existing file is a SQLite file at all, read before SQLite sees it.
struct Header {
    // Both flags false means the file has content that is not SQLite's. Open refuses that, but
    // lets an empty file through to be filled as a new log.
    bool empty = false;
    bool sqlite = false;
};
std::optional<Header> ReadHeader(const std::string& path, std::string& why) {
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the program's controlling one. What kind of file it is can be asked
    // only once it is open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    unsigned char bytes[100] = {};
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::pread(fd, bytes, sizeof bytes, 0);
    ::close(fd);
    if (got < 0) {
        why = "it is not a regular file";
        return std::nullopt;
    }
    Header header;
    header.empty = got == 0;
    // The 16 bytes compared are the 15 letters and the NUL that ends them. SQLite's header is 100
    // bytes long, so a file of 40 bytes fails here even if it begins with the right text.
    header.sqlite = got == 100 && std::memcmp(bytes, "SQLite format 3", 16) == 0;
    return header;
}

}  // namespace

struct ObservationLog::Connection {
    QString name;
    QSqlDatabase db;
    std::string path;

    // Qt wants no QSqlDatabase handle left on a connection when it is removed, hence the empty one
    // assigned to db first. Queries must be gone too: in Open the query is declared after the
    // connection, so on a refusal it is destroyed before it.
    ~Connection() {
        const QString connection = name;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }

    std::string Why(const QSqlError& error) const {
        return "the observing log " + path + ": " + error.text().toStdString();
    }

    // One change, whole or not at all; the write lock taken at once, so that
    // another writer waits its turn instead of failing halfway.
    Result<bool> InTransaction(const std::function<std::optional<QSqlError>()>& change) {
        QSqlQuery query(db);
        if (!query.exec("BEGIN IMMEDIATE")) return Failure{Why(query.lastError())};
        // The change reports success as nullopt and a failure as its error, which is a copy and so
        // outlives the ROLLBACK. It must not begin a transaction of its own, since SQLite does not
        // nest BEGIN.
        if (const auto failed = change()) {
            QSqlQuery(db).exec("ROLLBACK");
            return Failure{Why(*failed)};
        }
        if (!query.exec("COMMIT")) {
            // The error is taken before the ROLLBACK. A COMMIT that fails, on a busy file for
            // instance, can leave the transaction open, and the next BEGIN on this connection
            // would then fail.
            const QSqlError error = query.lastError();
            QSqlQuery(db).exec("ROLLBACK");
            return Failure{Why(error)};
        }
        return true;
    }
};

ObservationLog::ObservationLog(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
// Defined here, where Connection is a complete type, because the unique_ptr needs that to delete
// it.
ObservationLog::~ObservationLog() = default;

Result<std::unique_ptr<ObservationLog>> ObservationLog::Open(const std::string& path, bool writable) {
    const auto refused = [&](const std::string& why) { return Failure{"the observing log " + path + " " + why}; };
    struct stat info {};
    // lstat does not follow links, so a dangling link counts as existing. ReadHeader then fails on
    // it, and SQLite does not get to create a file at the link's target.
    const bool exists = ::lstat(path.c_str(), &info) == 0;
    if (exists) {
        std::string why;
        const auto header = ReadHeader(path, why);
        if (!header) return refused("cannot be read: " + why);
        if (!header->empty && !header->sqlite) return refused("is not Kestrane's observing log (not a SQLite file); it is left as it is");
        // Marked read-only by its mode counts for root too, who may write anything.
        struct stat target {};
        // Mode 0444 has none of the bits in 0222 and counts as marked; 0644 leaves 0200 and does
        // not. stat follows a link, so the mode judged is that of the file itself.
        const bool marked = ::stat(path.c_str(), &target) == 0 && (target.st_mode & 0222) == 0;
        if (writable && (marked || ::access(path.c_str(), W_OK) != 0)) return refused("is read-only; it is left as it is");
    } else if (!writable) {
        return refused("does not exist");
    }

    auto connection = std::make_unique<Connection>();
    connection->path = path;
    // Named after this connection alone: each log open at once has its own.
    connection->name = QStringLiteral("kestrane-log-%1").arg(reinterpret_cast<quintptr>(connection.get()));
    connection->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection->name);
    if (!connection->db.isValid()) return refused("cannot be opened: Qt's SQLite driver is missing (libqt6sql6-sqlite)");
    connection->db.setDatabaseName(QString::fromStdString(path));
    // Writers wait for each other up to 10 s rather than fail at once.
    connection->db.setConnectOptions(writable ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000")
                                              : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY"));
    if (!connection->db.open()) return refused("cannot be opened: " + connection->db.lastError().text().toStdString());
    QSqlQuery query(connection->db);
    // Whose file it is, asked of SQLite itself: the header on disk lags the
    // log's last changes, which WAL keeps beside it until a checkpoint.
    const auto number = [&](const char* statement) -> std::optional<qlonglong> {
        if (!query.exec(statement) || !query.next()) return std::nullopt;
        return query.value(0).toLongLong();
    };
    const auto applicationId = number("PRAGMA application_id"), version = number("PRAGMA user_version"),
               tables = number("SELECT count(*) FROM sqlite_master");
    if (!applicationId || !version || !tables) return Failure{connection->Why(query.lastError())};
    // An empty or newly created file has application id 0 and no tables. Id 0 with even one table
    // is not fresh, so the next check refuses it as another program's.
    const bool fresh = *applicationId == 0 && *tables == 0;
    if (!fresh && *applicationId != ApplicationId)
        return refused("is another program's SQLite file, not Kestrane's observing log; it is left as it is");
    if (*version > SchemaVersion)
        return refused("was written by a newer Kestrane (its schema is version " + std::to_string(*version) +
                       "); it is left as it is");
    if (!writable && fresh) return refused("holds no entries yet");
    if (writable) {
        // WAL lets readers and writers go on together; FULL makes a change
        // reported as saved survive the process and the machine.
        if (!query.exec("PRAGMA journal_mode=WAL") || !query.exec("PRAGMA synchronous=FULL"))
            return Failure{connection->Why(query.lastError())};
    }
    // SQLite keeps this setting per connection, and ignores it inside a transaction, so it has to
    // come before the migration. Without it the ON DELETE CASCADE that Remove relies on would do
    // nothing.
    if (!query.exec("PRAGMA foreign_keys=ON")) return Failure{connection->Why(query.lastError())};
    if (!writable) return std::unique_ptr<ObservationLog>(new ObservationLog(std::move(connection)));

    // Brought up to date under the write lock: two programs making the log
    // at once make it once.
    const std::vector<QStringList> steps = MigrationSteps();
    Connection& c = *connection;
    const Result<bool> migrated = c.InTransaction([&]() -> std::optional<QSqlError> {
        QSqlQuery q(c.db);
        // The version is read again now that the write lock is held, because the earlier reading
        // may be stale. If two programs both saw 0, the second waits at BEGIN IMMEDIATE, then
        // reads 1 here and runs no step.
        if (!q.exec("PRAGMA user_version") || !q.next()) return q.lastError();
        int version = q.value(0).toInt();
        for (; version < static_cast<int>(steps.size()); ++version) {
            for (const QString& statement : steps[static_cast<std::size_t>(version)])
                if (!q.exec(statement)) return q.lastError();
        }
        if (!q.exec(QStringLiteral("PRAGMA application_id=%1").arg(ApplicationId)) ||
            !q.exec(QStringLiteral("PRAGMA user_version=%1").arg(version)))
            return q.lastError();
        return std::nullopt;
    });
    if (!migrated) return migrated.failure();
    return std::unique_ptr<ObservationLog>(new ObservationLog(std::move(connection)));
}

namespace {

// The entries' columns in one order for every statement.
QStringList EntryColumns() {
    // The list comes to 39 names: 6 for times and site, 12 for the start, 12 for the end, 4 for
    // seeing and equipment, and 5 texts. Positions in the statements are counted from it.
    QStringList columns = {"start_utc", "end_utc", "site_latitude", "site_longitude", "site_name", "site_zone"};
    for (const char* prefix : {"", "end_"}) {
        for (const NumberColumn& c : NumberColumns) columns << QString(prefix) + c.name;
        for (const AltitudeColumn& c : AltitudeColumns) columns << QString(prefix) + c.name;
    }
    columns << "seeing_scale" << "seeing_value" << "aperture_mm" << "magnification";
    for (const TextColumn& c : TextColumns) columns << c.name;
    return columns;
}

// Binds by position from first onward, in the order of EntryColumns. AddAll passes 1 when the id
// takes position 0.
void BindEntry(QSqlQuery& query, const LogEntry& e, int first = 0) {
    int i = first;
    const auto bind = [&](const QVariant& value) { query.bindValue(i++, value); };
    bind(UtcText(e.start));
    bind(e.end ? QVariant(UtcText(*e.end)) : QVariant());
    bind(e.site ? QVariant(e.site->latitude) : QVariant());
    bind(e.site ? QVariant(e.site->eastLongitude) : QVariant());
    bind(Text(e.siteName));
    bind(Text(e.siteZone));
    // The start's numbers are wrapped in an optional so that one loop serves both sets. An entry
    // without an end still binds 12 NULLs, which keeps the later values on their own columns.
    for (const std::optional<LogNumbers>& numbers : {std::optional<LogNumbers>(e.atStart), e.atEnd}) {
        for (const NumberColumn& c : NumberColumns) bind(numbers ? QVariant((*numbers).*c.value) : QVariant());
        for (const AltitudeColumn& c : AltitudeColumns) bind(numbers ? Optional((*numbers).*c.value) : QVariant());
    }
    const auto& f = e.fields;
    bind(f.seeing ? QVariant(f.seeing->scale == SeeingScale::Antoniadi ? "antoniadi" : "pickering") : QVariant());
    bind(f.seeing ? QVariant(f.seeing->value) : QVariant());
    bind(Optional(f.apertureMillimetres));
    bind(f.magnification ? QVariant(*f.magnification) : QVariant());
    for (const TextColumn& c : TextColumns) bind(Text(f.*c.value));
}

// Expects the id at position 0 and the columns of EntryColumns after it. Each next() moves on by
// one, so a value must be read even when it goes unused. Only an unreadable start gives nullopt;
// an unreadable end leaves the entry without one.
std::optional<LogEntry> EntryOf(const QSqlQuery& query) {
    int i = 1;  // after the id
    const auto next = [&] { return query.value(i++); };
    const auto optional = [](const QVariant& v) { return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()); };
    LogEntry e;
    e.id = query.value(0).toLongLong();
    const auto start = InstantOfText(next().toString());
    if (!start) return std::nullopt;
    e.start = *start;
    if (const QVariant end = next(); !end.isNull()) e.end = InstantOfText(end.toString());
    const QVariant latitude = next(), longitude = next();
    if (!latitude.isNull() && !longitude.isNull()) e.site = ObservingSite{latitude.toDouble(), longitude.toDouble()};
    e.siteName = next().toString().toStdString();
    e.siteZone = next().toString().toStdString();
    for (const bool atEnd : {false, true}) {
        LogNumbers numbers;
        bool present = true;
        for (const NumberColumn& c : NumberColumns) {
            const QVariant v = next();
            // A single NULL among the ten numbers makes the set count as absent, which matters at
            // the end only. Altitudes have no say, as they may be missing from a set that is
            // there.
            present = present && !v.isNull();
            numbers.*c.value = v.toDouble();
        }
        for (const AltitudeColumn& c : AltitudeColumns) numbers.*c.value = optional(next());
        if (!atEnd) e.atStart = numbers;
        else if (present) e.atEnd = numbers;
    }
    const QVariant scale = next(), value = next();
    if (!scale.isNull())
        e.fields.seeing = Seeing{scale.toString() == "pickering" ? SeeingScale::Pickering : SeeingScale::Antoniadi, value.toInt()};
    e.fields.apertureMillimetres = optional(next());
    if (const QVariant m = next(); !m.isNull()) e.fields.magnification = m.toInt();
    for (const TextColumn& c : TextColumns) e.fields.*c.value = next().toString().toStdString();
    return e;
}

// Replaces the whole list, with position holding each name's index. It must run inside the
// caller's transaction: otherwise an insert that fails after the DELETE would lose the old names.
std::optional<QSqlError> WriteAttachments(QSqlDatabase& db, std::int64_t id, const std::vector<std::string>& names) {
    QSqlQuery q(db);
    q.prepare("DELETE FROM attachments WHERE entry_id = ?");
    q.bindValue(0, static_cast<qlonglong>(id));
    if (!q.exec()) return q.lastError();
    q.prepare("INSERT INTO attachments (entry_id, position, name) VALUES (?, ?, ?)");
    for (std::size_t i = 0; i < names.size(); ++i) {
        q.bindValue(0, static_cast<qlonglong>(id));
        q.bindValue(1, static_cast<int>(i));
        q.bindValue(2, Text(names[i]));
        if (!q.exec()) return q.lastError();
    }
    return std::nullopt;
}

}  // namespace

Result<std::int64_t> ObservationLog::Add(const LogEntry& entry) {
    std::int64_t id = 0;
    const QStringList columns = EntryColumns();
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << "?";
    Connection& c = *connection_;
    const Result<bool> added = c.InTransaction([&]() -> std::optional<QSqlError> {
        QSqlQuery q(c.db);
        q.prepare(QStringLiteral("INSERT INTO entries (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", ")));
        BindEntry(q, entry);
        if (!q.exec()) return q.lastError();
        // Taken before the attachments are written, because their inserts change the connection's
        // last row id.
        id = q.lastInsertId().toLongLong();
        return WriteAttachments(c.db, id, entry.attachments);
    });
    if (!added) return added.failure();
    return id;
}

// Adds the entries in one transaction, so one failure adds none of them. With keepIds the entries'
// own ids are stored, and an id that repeats or is already in the log breaks the primary key and
// fails the whole batch. An empty list succeeds with no ids.
Result<std::vector<std::int64_t>> ObservationLog::AddAll(const std::vector<LogEntry>& entries, bool keepIds) {
    std::vector<std::int64_t> ids;
    QStringList columns = EntryColumns();
    if (keepIds) columns.prepend("id");
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << "?";
    Connection& c = *connection_;
    const Result<bool> added = c.InTransaction([&]() -> std::optional<QSqlError> {
        ids.clear();  // a retry after a busy log starts again
        QSqlQuery q(c.db);
        q.prepare(QStringLiteral("INSERT INTO entries (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", ")));
        for (const LogEntry& entry : entries) {
            if (keepIds) q.bindValue(0, static_cast<qlonglong>(entry.id));
            BindEntry(q, entry, keepIds ? 1 : 0);
            if (!q.exec()) return q.lastError();
            const std::int64_t id = q.lastInsertId().toLongLong();
            ids.push_back(id);
            if (auto error = WriteAttachments(c.db, id, entry.attachments)) return error;
        }
        return std::nullopt;
    });
    if (!added) return added.failure();
    return ids;
}

Result<bool> ObservationLog::Update(const LogEntry& entry) {
    bool found = false;
    QStringList assignments;
    for (const QString& column : EntryColumns()) assignments << column + " = ?";
    Connection& c = *connection_;
    const Result<bool> updated = c.InTransaction([&]() -> std::optional<QSqlError> {
        QSqlQuery q(c.db);
        q.prepare(QStringLiteral("UPDATE entries SET %1 WHERE id = ?").arg(assignments.join(", ")));
        BindEntry(q, entry);
        // The 39 assignments take positions 0 to 38, so the id of the WHERE clause is at 39, the
        // size of the list.
        q.bindValue(assignments.size(), static_cast<qlonglong>(entry.id));
        if (!q.exec()) return q.lastError();
        found = q.numRowsAffected() > 0;
        // An unknown id is no error: the transaction commits without a change and the result is
        // false. The attachments are skipped then, as they would refer to an entry that does not
        // exist.
        return found ? WriteAttachments(c.db, entry.id, entry.attachments) : std::nullopt;
    });
    if (!updated) return updated.failure();
    return found;
}

Result<bool> ObservationLog::Remove(std::int64_t id) {
    bool found = false;
    Connection& c = *connection_;
    const Result<bool> removed = c.InTransaction([&]() -> std::optional<QSqlError> {
        QSqlQuery q(c.db);
        // The entry's attachments go with it through the cascade on entry_id.
        q.prepare("DELETE FROM entries WHERE id = ?");
        q.bindValue(0, static_cast<qlonglong>(id));
        if (!q.exec()) return q.lastError();
        found = q.numRowsAffected() > 0;
        return std::nullopt;
    });
    if (!removed) return removed.failure();
    return found;
}

namespace {

// The where text is either empty or a whole WHERE clause, and values must follow the order of its
// question marks. One entry with an unreadable start fails the entire read instead of being
// dropped silently.
Result<std::vector<LogEntry>> Select(const ObservationLog::Connection& c, const QString& where,
                                     const std::vector<QVariant>& values) {
    QSqlQuery q(c.db);
    q.setForwardOnly(true);
    // The id settles the order of entries that start at the same moment.
    q.prepare(QStringLiteral("SELECT id, %1 FROM entries %2 ORDER BY start_utc, id").arg(EntryColumns().join(", "), where));
    for (std::size_t i = 0; i < values.size(); ++i) q.bindValue(static_cast<int>(i), values[i]);
    if (!q.exec()) return Failure{c.Why(q.lastError())};
    std::vector<LogEntry> entries;
    while (q.next()) {
        auto entry = EntryOf(q);
        if (!entry) return Failure{"the observing log " + c.path + " holds an entry whose time cannot be read"};
        entries.push_back(std::move(*entry));
    }
    // The attachments of all of them in one more query.
    QSqlQuery a(c.db);
    a.setForwardOnly(true);
    // This reads the names for the whole log, even when Find wants one entry; those of entries not
    // selected stay unused in the map. Ordering by position restores the order in which
    // WriteAttachments got them.
    if (!a.exec("SELECT entry_id, name FROM attachments ORDER BY entry_id, position")) return Failure{c.Why(a.lastError())};
    std::unordered_map<std::int64_t, std::vector<std::string>> attached;
    while (a.next()) attached[a.value(0).toLongLong()].push_back(a.value(1).toString().toStdString());
    for (LogEntry& e : entries)
        if (auto it = attached.find(e.id); it != attached.end()) e.attachments = std::move(it->second);
    return entries;
}

}  // namespace

Result<std::optional<LogEntry>> ObservationLog::Find(std::int64_t id) const {
    const auto found = Select(*connection_, "WHERE id = ?", {QVariant(static_cast<qlonglong>(id))});
    if (!found) return found.failure();
    // An id that is not in the log gives a success holding an empty optional, distinct from a
    // failure to read.
    if (found->empty()) return std::optional<LogEntry>();
    return std::optional<LogEntry>(found->front());
}

Result<std::vector<LogEntry>> ObservationLog::List(const std::optional<Instant>& from,
                                                   const std::optional<Instant>& to) const {
    QStringList conditions;
    std::vector<QVariant> values;
    // The comma ties both additions to the one if, so conditions and values grow together. The
    // range takes in from and leaves out to: with to at 2027-01-01 00:00:00, an entry starting at
    // that very moment is not listed, and adjoining ranges share no entry.
    if (from) conditions << "start_utc >= ?", values.emplace_back(UtcText(*from));
    if (to) conditions << "start_utc < ?", values.emplace_back(UtcText(*to));
    return Select(*connection_, conditions.isEmpty() ? QString() : "WHERE " + conditions.join(" AND "), values);
}

}  // namespace kestrane
