#pragma once
#include "cm_options.h"
#include "kestrane_cm.h"
#include "log_entry.h"

namespace kestrane {

// --log-add and --log-list: an observation added to the log with its
// numbers, or the log listed as lines, JSON or CSV.
CmResult RunLog(const CmOptions& options, const Clock& clock);

// One entry as JSON, under the log's keys.
std::string LogEntryJson(const LogEntry& entry);

}  // namespace kestrane
