#pragma once
#include "cm_options.h"
#include "kestrane_cm.h"
#include "log_json.h"

namespace kestrane {

// --log-add and --log-list: an observation added to the log with its
// numbers, or the log listed as lines, JSON or CSV.
CmResult RunLog(const CmOptions& options, const Clock& clock);

}  // namespace kestrane
