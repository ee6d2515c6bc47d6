#pragma once

#include "civil_time.h"
#include "cm_options.h"
#include "kestrane_cm.h"

namespace kestrane {

// kestrane-cm's planner and gazetteer: --transits and --features.
CmResult RunTransits(const CmOptions& options, const Clock& clock);

}  // namespace kestrane
