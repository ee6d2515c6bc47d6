#pragma once
#include <string>
#include <vector>

#include "log_entry.h"

namespace kestrane {

// One entry as JSON on one line, under the log's keys, in their order:
// numbers as numbers, an empty one null, the attachments an array.
std::string LogEntryJson(const LogEntry& entry);
// Entries as a JSON array, one entry a line; an empty log is [].
std::string LogJson(const std::vector<LogEntry>& entries);

}  // namespace kestrane
