#pragma once
#include <cstdint>

#include "civil_time.h"
#include "zone.h"

namespace kestrane {

// The computer's own zone, from the C library's zone data (TZ honoured: see
// UnusableTimeZoneSetting, which must pass first).
Zone ComputerZone();

// The computer's wall clock at a moment counted in seconds since 1970 UTC
// (without leap seconds), with its offset.
CivilTime ComputerReadingAt(std::int64_t unixSeconds);

}  // namespace kestrane
