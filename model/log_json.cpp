/*
 * Writes log entries as JSON by walking the table of LogFields(), so keys and their order match
 * the CSV. LogEntryJson writes one entry and LogJson an array of them, both through WriteEntry,
 * where a field's kind decides how its text is written.
 */
#include "log_json.h"

#include "json_writer.h"
#include "log_fields.h"

namespace kestrane {
namespace {

void WriteEntry(JsonWriter& json, const LogEntry& entry) {
    json.beginObject();
    for (const LogField& f : LogFields()) {
        json.key(f.key);
        // The getter gives text for every kind. A number's text goes out as a numeral with its
        // digits unchanged, so it is not rounded a second time.
        const std::string value = f.get(entry);
        switch (f.kind) {
            case LogField::Kind::Whole:
            case LogField::Kind::Number: value.empty() ? json.null() : json.numeral(value); break;
            case LogField::Kind::Time: value.empty() ? json.null() : json.string(value); break;
            // An empty text stays an empty string, where an empty number or time becomes null.
            case LogField::Kind::Text: json.string(value); break;
            case LogField::Kind::Names:
                json.beginArray();
                // The names come from the entry itself, since the getter's text has them joined
                // with semicolons for the CSV.
                for (const std::string& name : entry.attachments) json.string(name);
                json.endArray();
                break;
        }
    }
    json.endObject();
}

}  // namespace

std::string LogEntryJson(const LogEntry& entry) {
    JsonWriter json;
    WriteEntry(json, entry);
    return json.text();
}

std::string LogJson(const std::vector<LogEntry>& entries) {
    JsonWriter json;
    json.beginArray(JsonWriter::Layout::EntryPerLine);
    for (const LogEntry& e : entries) WriteEntry(json, e);
    json.endArray();
    return json.text();
}

}  // namespace kestrane
