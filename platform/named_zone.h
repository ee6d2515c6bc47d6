#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "result.h"
#include "zone.h"

namespace kestrane {

// A zone of the tz database by its name ("Asia/Tokyo"), from the system's
// zone files. Refused, with the reason, for a name that is not a database
// name or whose file is missing or not a whole zone file: a name comes from
// a settings file or a command line, and it must not lead anywhere else.
Result<Zone> NamedZone(std::string_view name);

// Every zone name the system's database offers, sorted.
std::vector<std::string> NamedZoneIds();

// The folder of the system's zone files.
inline constexpr char ZoneInfoFolder[] = "/usr/share/zoneinfo";

}  // namespace kestrane
