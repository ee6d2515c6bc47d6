/*
 * Turns log entries into CSV and back through one table of fields. LogFields() gives each column a
 * key, a kind and two plain functions; LogCsv calls the getters in table order, and ReadLogCsv
 * matches the header's keys to rows of the table and calls their setters on a fresh entry. A
 * setter answers with the text of a problem, or nullopt once the value is taken, so the reader
 * stops at the first text it gets. The site and the numbers at the end may be absent: they come
 * out as empty text, and on reading the first column that holds something creates them.
 */
#include "log_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "csv_records.h"

namespace kestrane {
namespace {

std::string Shortest(double value) {
    char text[64];
    const auto done = std::to_chars(text, text + sizeof text, value);
    return std::string(text, done.ptr);
}
std::string Shortest(const std::optional<double>& value) { return value ? Shortest(*value) : std::string(); }

// The result is the problem, not the value: nullopt means that the number was read. Empty text is
// a problem here, so callers for which a value may be missing test for it first.
std::optional<std::string> ReadNumber(const std::string& text, double& value) {
    const auto done = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12x" stops at the x and is refused. The test for a finite
    // value is needed because from_chars also accepts "inf" and "nan".
    if (done.ec != std::errc() || done.ptr != text.data() + text.size() || !std::isfinite(value))
        return "\"" + text + "\" is not a number";
    return std::nullopt;
}
// Empty text clears the value and counts as success. Other text is read into a local first, so a
// bad number leaves the old value as it was.
std::optional<std::string> ReadOptional(const std::string& text, std::optional<double>& value) {
    if (text.empty()) return value.reset(), std::nullopt;
    double v = 0;
    if (auto problem = ReadNumber(text, v)) return problem;
    value = v;
    return std::nullopt;
}

// The instant is written only after both the pattern and InstantFromUtc have accepted the text; on
// a problem it keeps what it held.
std::optional<std::string> ReadTime(const std::string& text, Instant& instant) {
    UtcReading u{};
    char tail = 0;
    // Six conversions are the full time. The %c at the end is there to fail: anything after the
    // seconds fills it and makes the count 7, while a text cut short, such as "2026-12-22 20:42",
    // gives 5. The seconds are read as a double, so both forms that LogTimeText writes are
    // accepted.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%lf%c", &u.year, &u.month, &u.day, &u.hour, &u.minute, &u.second,
                    &tail) != 6)
        return "\"" + text + "\" is not a UTC time as YYYY-MM-DD HH:MM:SS";
    const Result<Instant> read = InstantFromUtc(u);
    if (!read) return read.reason();
    instant = *read;
    return std::nullopt;
}

// The numbers at the start, and the same at the end under "end_".
using NumberMember = double LogNumbers::*;
// The member is a template argument, not a captured value, so each instantiation is an ordinary
// function whose address fits the bare function pointers of LogField.
template <NumberMember member>
std::string StartNumber(const LogEntry& e) { return Shortest(e.atStart.*member); }
template <NumberMember member>
std::optional<std::string> SetStartNumber(LogEntry& e, const std::string& text) {
    // The numbers at the start have no empty state, so an empty field in such a column is a
    // problem, unlike one in the matching end column.
    return ReadNumber(text, e.atStart.*member);
}
template <NumberMember member>
std::string EndNumber(const LogEntry& e) { return e.atEnd ? Shortest((*e.atEnd).*member) : std::string(); }
template <NumberMember member>
std::optional<std::string> SetEndNumber(LogEntry& e, const std::string& text) {
    // Empty text must return before atEnd is created: an entry whose end columns are all empty
    // then stays without numbers at the end and is written back as empty fields.
    if (text.empty()) return std::nullopt;
    // The first filled end column creates the set and the later ones add to it, whatever their
    // order. Members whose columns are empty keep what LogNumbers{} gives them.
    if (!e.atEnd) e.atEnd = LogNumbers{};
    return ReadNumber(text, (*e.atEnd).*member);
}
using AltitudeMember = std::optional<double> LogNumbers::*;
template <AltitudeMember member>
std::string StartAltitude(const LogEntry& e) { return Shortest(e.atStart.*member); }
template <AltitudeMember member>
std::optional<std::string> SetStartAltitude(LogEntry& e, const std::string& text) {
    // An altitude is optional even at the start, as an entry need not have one, so empty text
    // clears it and is no problem.
    return ReadOptional(text, e.atStart.*member);
}
template <AltitudeMember member>
std::string EndAltitude(const LogEntry& e) { return e.atEnd ? Shortest((*e.atEnd).*member) : std::string(); }
template <AltitudeMember member>
std::optional<std::string> SetEndAltitude(LogEntry& e, const std::string& text) {
    // As for the other end numbers, an empty altitude alone must not bring atEnd into being.
    if (text.empty()) return std::nullopt;
    if (!e.atEnd) e.atEnd = LogNumbers{};
    return ReadOptional(text, (*e.atEnd).*member);
}
using TextMember = std::string ObserverFields::*;
template <TextMember member>
std::string FieldText(const LogEntry& e) { return e.fields.*member; }
template <TextMember member>
std::optional<std::string> SetFieldText(LogEntry& e, const std::string& text) {
    // Any text is taken as it stands, the empty one too, so this setter has no problem to report.
    e.fields.*member = text;
    return std::nullopt;
}

// Adds the start column and its end column side by side, which fixes their order in the listings.
// The keys are kept as views, so they have to outlive the table; the string literals passed below
// do.
template <NumberMember member>
void AddNumberPair(std::vector<LogField>& fields, std::string_view key, std::string_view endKey) {
    fields.push_back({key, LogField::Kind::Number, StartNumber<member>, SetStartNumber<member>});
    fields.push_back({endKey, LogField::Kind::Number, EndNumber<member>, SetEndNumber<member>});
}

}  // namespace

std::string LogTimeText(const Instant& instant) {
    const UtcReading& u = instant.utc;
    char text[48];
    // Decides between the two forms: 7.0 is written "07" and 7.25 as "07.250000". The width of 9
    // in the second form counts the point and the six decimals, which leaves two digits for the
    // whole seconds.
    const bool whole = u.second == std::floor(u.second);
    if (whole)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", u.year, u.month, u.day, u.hour, u.minute,
                      static_cast<int>(u.second));
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%09.6f", u.year, u.month, u.day, u.hour, u.minute,
                      u.second);
    return text;
}

// The order of the rows is the order of the CSV's columns and the JSON's keys, so moving a row
// changes both outputs. Reading goes by key and does not depend on it; renaming a key, though,
// makes files with the old one unreadable.
const std::vector<LogField>& LogFields() {
    using K = LogField::Kind;
    // Built once, on the first call, and constant from then on, so references and pointers to its
    // rows stay valid while the program runs.
    static const std::vector<LogField> fields = [] {
    std::vector<LogField> head = {
        {"id", K::Whole, [](const LogEntry& e) { return std::to_string(e.id); },
         [](LogEntry& e, const std::string& t) -> std::optional<std::string> {
             double v = 0;
             if (auto problem = ReadNumber(t, v)) return problem;
             e.id = static_cast<std::int64_t>(v);
             return std::nullopt;
         }},
        {"ut", K::Time, [](const LogEntry& e) { return LogTimeText(e.start); },
         [](LogEntry& e, const std::string& t) { return ReadTime(t, e.start); }},
        {"until", K::Time, [](const LogEntry& e) { return e.end ? LogTimeText(*e.end) : std::string(); },
         [](LogEntry& e, const std::string& t) -> std::optional<std::string> {
             // An empty field leaves the entry without an end, as the getter writes one that has
             // none.
             if (t.empty()) return std::nullopt;
             // Read into a local, so that a time that cannot be read does not leave the entry with
             // a half-made end.
             Instant end;
             if (auto problem = ReadTime(t, end)) return problem;
             e.end = end;
             return std::nullopt;
         }},
        {"site_latitude", K::Number, [](const LogEntry& e) { return e.site ? Shortest(e.site->latitude) : std::string(); },
         [](LogEntry& e, const std::string& t) -> std::optional<std::string> {
             if (t.empty()) return std::nullopt;
             // Latitude and longitude are separate columns of one optional site. Whichever filled
             // one comes first creates it, and the other then finds it there; two empty fields
             // leave the entry with no site.
             if (!e.site) e.site = ObservingSite{};
             return ReadNumber(t, e.site->latitude);
         }},
        {"site_longitude", K::Number,
         [](const LogEntry& e) { return e.site ? Shortest(e.site->eastLongitude) : std::string(); },
         [](LogEntry& e, const std::string& t) -> std::optional<std::string> {
             if (t.empty()) return std::nullopt;
             if (!e.site) e.site = ObservingSite{};
             return ReadNumber(t, e.site->eastLongitude);
         }},
        {"site_name", K::Text, [](const LogEntry& e) { return e.siteName; },
         [](LogEntry& e, const std::string& t) -> std::optional<std::string> { return e.siteName = t, std::nullopt; }},
        {"site_zone", K::Text, [](const LogEntry& e) { return e.siteZone; },
         [](LogEntry& e, const std::string& t) -> std::optional<std::string> { return e.siteZone = t, std::nullopt; }},
    };
    // The template argument picks the member and the two keys name its columns. Nothing but this
    // line ties them together, so a mismatch would compile and put one quantity under another's
    // name.
    AddNumberPair<&LogNumbers::centralMeridian>(head, "central_meridian", "end_central_meridian");
    AddNumberPair<&LogNumbers::subEarthLatitude>(head, "sub_earth_latitude", "end_sub_earth_latitude");
    AddNumberPair<&LogNumbers::subSolarLatitude>(head, "sub_solar_latitude", "end_sub_solar_latitude");
    AddNumberPair<&LogNumbers::solarLongitude>(head, "solar_longitude", "end_solar_longitude");
    AddNumberPair<&LogNumbers::apparentDiameter>(head, "apparent_diameter", "end_apparent_diameter");
    AddNumberPair<&LogNumbers::phaseAngle>(head, "phase_angle", "end_phase_angle");
    AddNumberPair<&LogNumbers::illuminatedFraction>(head, "illuminated_fraction", "end_illuminated_fraction");
    AddNumberPair<&LogNumbers::northPolePositionAngle>(head, "north_pole_angle", "end_north_pole_angle");
    AddNumberPair<&LogNumbers::defectPositionAngle>(head, "defect_position_angle", "end_defect_position_angle");
    AddNumberPair<&LogNumbers::magnitude>(head, "magnitude", "end_magnitude");
    const std::vector<LogField> tail = {
        {"altitude", K::Number, StartAltitude<&LogNumbers::marsAltitude>, SetStartAltitude<&LogNumbers::marsAltitude>},
        {"end_altitude", K::Number, EndAltitude<&LogNumbers::marsAltitude>, SetEndAltitude<&LogNumbers::marsAltitude>},
        {"sun_altitude", K::Number, StartAltitude<&LogNumbers::sunAltitude>, SetStartAltitude<&LogNumbers::sunAltitude>},
        {"end_sun_altitude", K::Number, EndAltitude<&LogNumbers::sunAltitude>, SetEndAltitude<&LogNumbers::sunAltitude>},
        {"seeing", K::Text, [](const LogEntry& e) { return e.fields.seeing ? SeeingText(*e.fields.seeing) : std::string(); },
         [](LogEntry& e, const std::string& t) -> std::optional<std::string> {
             // Empty text clears the seeing before ParseSeeing is asked, so a missing estimate is
             // no problem.
             if (t.empty()) return e.fields.seeing.reset(), std::nullopt;
             const Result<Seeing> seeing = ParseSeeing(t);
             if (!seeing) return seeing.reason();
             e.fields.seeing = *seeing;
             return std::nullopt;
         }},
        {"transparency", K::Text, FieldText<&ObserverFields::transparency>, SetFieldText<&ObserverFields::transparency>},
        {"instrument", K::Text, FieldText<&ObserverFields::instrument>, SetFieldText<&ObserverFields::instrument>},
        {"aperture", K::Number, [](const LogEntry& e) { return Shortest(e.fields.apertureMillimetres); },
         [](LogEntry& e, const std::string& t) { return ReadOptional(t, e.fields.apertureMillimetres); }},
        {"magnification", K::Whole,
         [](const LogEntry& e) { return e.fields.magnification ? std::to_string(*e.fields.magnification) : std::string(); },
         [](LogEntry& e, const std::string& t) -> std::optional<std::string> {
             // Empty text means that no magnification was noted, which differs from 0; the getter
             // gives empty text for it again.
             if (t.empty()) return e.fields.magnification.reset(), std::nullopt;
             double v = 0;
             if (auto problem = ReadNumber(t, v)) return problem;
             e.fields.magnification = static_cast<int>(v);
             return std::nullopt;
         }},
        {"filters", K::Text, FieldText<&ObserverFields::filters>, SetFieldText<&ObserverFields::filters>},
        {"observer", K::Text, FieldText<&ObserverFields::observer>, SetFieldText<&ObserverFields::observer>},
        {"notes", K::Text, FieldText<&ObserverFields::notes>, SetFieldText<&ObserverFields::notes>},
        {"attach", K::Names,
         [](const LogEntry& e) {
             std::string names;
             // The semicolon goes in front of every name but the first, so there is none at the
             // end: two names a and b give "a;b".
             for (const std::string& name : e.attachments) names += (names.empty() ? "" : ";") + name;
             return names;
         },
         [](LogEntry& e, const std::string& t) -> std::optional<std::string> {
             // The list is replaced, not added to, and empty text therefore leaves it empty.
             e.attachments.clear();
             for (std::size_t from = 0; from < t.size();) {
                 // When no semicolon is left, find gives npos and min turns it into the end of the
                 // text. For "a;;b" the steps take a, skip the empty piece between the semicolons,
                 // take b, and end with from at 5, past the size of 4.
                 const std::size_t semicolon = std::min(t.find(';', from), t.size());
                 if (semicolon > from) e.attachments.push_back(t.substr(from, semicolon - from));
                 from = semicolon + 1;
             }
             return std::nullopt;
         }},
    };
    // The tail goes behind the number pairs that were added after the head was written, which
    // gives the final order.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
    }();
    return fields;
}

// The header and the records walk the same table, so field and key line up by position. With no
// entries the result is the header alone.
std::string LogCsv(const std::vector<LogEntry>& entries) {
    std::vector<std::string> header;
    for (const LogField& f : LogFields()) header.emplace_back(f.key);
    std::string csv = CsvRecord(header);
    for (const LogEntry& e : entries) {
        std::vector<std::string> record;
        for (const LogField& f : LogFields()) record.push_back(f.get(e));
        csv += CsvRecord(record);
    }
    return csv;
}

// Stops at the first problem and then returns no entries at all, so a caller never gets part of a
// file. Columns that the header leaves out are not set, and those members keep the defaults of
// LogEntry.
Result<std::vector<LogEntry>> ReadLogCsv(const std::string& text) {
    const auto records = ReadCsvRecords(text);
    if (!records) return records.failure();
    if (records->empty()) return Failure{"the file holds no header"};
    // Columns by their keys: a file with them in another order reads the same.
    const std::vector<std::string>& header = records->front();
    // For each column of the file, the row of the table that reads it. The pointers lead into the
    // static table of LogFields().
    std::vector<const LogField*> columns;
    for (const std::string& key : header) {
        const LogField* found = nullptr;
        for (const LogField& f : LogFields())
            if (f.key == key) found = &f;
        if (!found) return Failure{"the column \"" + key + "\" is none of the log's"};
        columns.push_back(found);
    }
    std::vector<LogEntry> entries;
    for (std::size_t r = 1; r < records->size(); ++r) {
        const std::vector<std::string>& record = (*records)[r];
        // This has to come before the count of fields, which would refuse a blank line in a file
        // of several columns.
        if (record.size() == 1 && record.front().empty()) continue;  // a blank line
        // Records are counted from 1 with the header as the first, so r = 1, the first entry, is
        // reported as record 2.
        if (record.size() != columns.size())
            return Failure{"record " + std::to_string(r + 1) + " has " + std::to_string(record.size()) + " fields, not " +
                           std::to_string(columns.size())};
        LogEntry e;
        // Setters run in the order of the file's columns, which is why none of them may rely on
        // another having run before.
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (auto problem = columns[c]->set(e, record[c]))
                return Failure{"record " + std::to_string(r + 1) + ", " + std::string(columns[c]->key) + ": " + *problem};
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace kestrane
