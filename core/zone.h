#pragma once
#include <string>
#include <string_view>

#include "civil_time.h"
#include "instant.h"
#include "result.h"
#include "zones.h"

namespace kestrane {

// A wall-clock reading and the offset in force there.
struct LocalReading {
    CivilTime clock;            // second 60 within a leap second
    double utOffsetHours = 0;   // added to the reading to get UT: positive west of Greenwich
};

// The zone the program reads local time in: a fixed offset (kestrane-cm's
// --ut-offset), the settings' zone row with its summer-time rule, or the
// computer's own zone (TZ honoured). It converts both ways; nothing else
// turns a local reading into an offset.
class Zone {
public:
    static Zone FixedOffset(double utOffsetHours);
    static Zone Row(const ZoneChoice& choice);
    static Zone Computer();

    bool isComputer() const { return kind_ == Kind::Computer; }

    // The offset of a local reading: where the clocks skip a reading, the
    // offset before the change; where they repeat one, the first occurrence.
    // A reading from the computer's clock carries its own offset.
    LocalReading OffsetOf(const CivilTime& local) const;

    // The instant a local reading names. Refused, with the cause, for a
    // reading the computer's clocks skip or that names no moment.
    Result<Instant> InstantOf(const CivilTime& local) const;

    // The local reading of an instant, to the second: of a repeated hour,
    // whichever of the two the instant is.
    LocalReading LocalOf(const Instant& instant) const;

private:
    enum class Kind { Fixed, Row, Computer };
    Zone(Kind kind, double hours, ZoneChoice choice) : kind_(kind), fixedHours_(hours), choice_(choice) {}

    Kind kind_;
    double fixedHours_;
    ZoneChoice choice_;
};

// The UTC reading of a local reading at an offset (hours, positive west).
UtcReading UtcOf(const CivilTime& local, double utOffsetHours);

// An offset east of UTC as "UTC+5:45".
std::string UtcOffsetText(int secondsEast);

// The computer's zone as the settings dialog names it: "Asia/Tokyo, UT+9:00",
// the offset alone when the zone has no name.
std::string ComputerZoneText(std::string_view name, int secondsEast);

}  // namespace kestrane
