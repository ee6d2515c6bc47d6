#pragma once
#include <optional>

#include "log_entry.h"
#include "result.h"
#include "sky_altitude.h"

namespace kestrane {

// The numbers a disc of a blank form carries at its moment, on the precise
// ephemeris, with the altitudes from the site. Refused outside 1900 to 2100.
Result<LogNumbers> FormNumbersAt(const Instant& instant, const std::optional<ObservingSite>& site);

}  // namespace kestrane
