/*
 * Writes one CSV record at a time and reads a whole CSV text back in a single pass, character by
 * character. The reader gathers characters into a field, fields into a record and records into the
 * result, and stops at the first malformed record. A record without fields is written as a bare
 * line end, which reads back as one empty field.
 */
#include "csv_records.h"

namespace kestrane {

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line += ',';
        const std::string& text = fields[i];
        if (text.find_first_of(",\"\r\n") == std::string::npos) {
            line += text;
            continue;
        }
        line += '"';
        for (const char c : text) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

Result<std::vector<std::vector<std::string>>> ReadCsvRecords(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    // `wasQuoted` outlives the closing quote until the field ends, so that "a"b is refused, while
    // a quote inside an unquoted field, as in a"b, is kept as text.
    bool quoted = false, wasQuoted = false, inRecord = false;
    const auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        records.push_back(std::move(record));
        record.clear();
        inRecord = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else quoted = false;
            continue;
        }
        inRecord = true;
        if (c == ',') {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
        } else if (c == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (wasQuoted) {
            return Failure{"record " + std::to_string(records.size() + 1) + " has text after a quoted field"};
        } else {
            field += c;
        }
    }
    if (quoted) return Failure{"record " + std::to_string(records.size() + 1) + " leaves a quote open"};
    // After a final line end `inRecord` is false, so no empty record is added.
    if (inRecord) endRecord();
    return records;
}

}  // namespace kestrane
