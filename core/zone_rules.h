#pragma once
#include <cstdint>
#include <string>

namespace kestrane {

// A named zone's offsets from UTC, as a time-zone database gives them. The
// database is read outside core; a Zone converts with these answers alone.
class ZoneRules {
public:
    virtual ~ZoneRules() = default;

    struct Offset {
        int secondsEast = 0;
        bool summerTime = false;
    };
    // The offset in force at a moment counted in seconds since 1970 UTC.
    virtual Offset OffsetAt(std::int64_t unixSeconds) const = 0;
    // The database's name, "Asia/Tokyo".
    virtual const std::string& name() const = 0;
};

}  // namespace kestrane
