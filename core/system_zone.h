#pragma once
#include <cstdint>

#include "civil_time.h"

namespace kestrane {

// The computer's own time zone, from the C library's zone data (TZ honoured).

enum class LocalReadingKind {
    Unique,    // the reading names one instant
    Repeated,  // the hour a change to standard time repeats: its first occurrence is taken
    Skipped,   // the hour a change to summer time skips: no instant has this reading
};

struct LocalReadingOffset {
    LocalReadingKind kind = LocalReadingKind::Unique;
    int utcOffsetSeconds = 0;  // east of UTC; for a skipped reading, the offset before the change
    // For a skipped reading: the offset after the change, and whether the
    // change is the start of summer time rather than a new standard offset.
    int offsetAfterSeconds = 0;
    bool summerTimeBegins = false;
};

// The offset from UTC of a wall-clock reading in the computer's zone. A
// reading from the computer's clock carries its offset and is taken as it is.
LocalReadingOffset SystemZoneOffset(const CivilTime& local);

// The computer's wall clock at a moment counted in seconds since 1970 UTC
// (without leap seconds), with its offset.
CivilTime SystemZoneReadingAt(std::int64_t unixSeconds);

}  // namespace kestrane
