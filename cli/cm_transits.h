#pragma once
#include <string>
#include <vector>

#include "civil_time.h"
#include "kestrane_cm.h"

namespace kestrane {

// kestrane-cm's planner: --transits and --features. Their options are read
// here; the rest of the command line (--ini, --ut-offset, --system-zone,
// --json) goes through kestrane-cm's own parser.

// True when the arguments ask for the planner or the gazetteer.
bool AsksForTransits(const std::vector<std::string>& arguments);

CmResult RunTransits(const std::vector<std::string>& arguments, const Clock& clock);

extern const char TransitsUsage[];

}  // namespace kestrane
