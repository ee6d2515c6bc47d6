#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log_entry.h"

namespace kestrane {

// An entry's fields, once, in the order every listing gives them: the CSV's
// columns and the JSON's keys, read back by the same table. The observer's
// fields go under kestrane-cm's option names (seeing, notes, ...).
struct LogField {
    enum class Kind { Whole, Number, Text, Time, Names };
    std::string_view key;
    Kind kind;
    // The value as text, empty where the entry has none; numbers in their
    // shortest form that reads back the same, times as UTC readings.
    std::string (*get)(const LogEntry& entry);
    // The reason when the text is not such a value; empty text sets none.
    std::optional<std::string> (*set)(LogEntry& entry, const std::string& text);
};
const std::vector<LogField>& LogFields();

// A UTC reading to the second, or to the microsecond where it has a fraction:
// "2026-12-22 20:42:07", "2026-12-22 20:42:07.250000".
std::string LogTimeText(const Instant& instant);

// The whole log, or a range of it, as CSV with a header of the keys; and
// entries read back from one that Kestrane wrote (ids left to the log that
// takes them), with the reason and the record for one it cannot read.
std::string LogCsv(const std::vector<LogEntry>& entries);
Result<std::vector<LogEntry>> ReadLogCsv(const std::string& text);

}  // namespace kestrane
