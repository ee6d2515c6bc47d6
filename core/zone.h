#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "civil_time.h"
#include "instant.h"
#include "result.h"
#include "zone_rules.h"
#include "zones.h"

namespace kestrane {

// A wall-clock reading and the offset in force there.
struct LocalReading {
    CivilTime clock;            // second 60 within a leap second
    double utOffsetHours = 0;   // added to the reading to get UT: positive west of Greenwich
};

// The zone the program reads local time in: a fixed offset (kestrane-cm's
// --ut-offset, a site's mean solar time), the settings' zone row with its
// summer-time rule, a named zone of the tz database, or the computer's own
// zone (TZ honoured). It converts both ways; nothing else turns a local
// reading into an offset.
class Zone {
public:
    static Zone FixedOffset(double utOffsetHours);
    static Zone Row(const ZoneChoice& choice);
    static Zone Named(std::shared_ptr<const ZoneRules> rules);
    // The computer's zone, its rules read by the platform (ComputerZone()).
    static Zone Computer(std::shared_ptr<const ZoneRules> rules);

    bool isComputer() const { return kind_ == Kind::Computer; }
    // The tz database's name of a named zone; empty for the others.
    std::string name() const { return rules_ ? rules_->name() : std::string(); }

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
    std::optional<int> OwnOffset(const CivilTime& local) const;

    enum class Kind { Fixed, Row, Named, Computer };
    Zone(Kind kind, double hours, ZoneChoice choice, std::shared_ptr<const ZoneRules> rules = {})
        : kind_(kind), fixedHours_(hours), choice_(choice), rules_(std::move(rules)) {}

    Kind kind_;
    double fixedHours_;
    ZoneChoice choice_;
    std::shared_ptr<const ZoneRules> rules_;  // shared: a Zone is a value, copied freely
};

// Local mean solar time at a longitude (degrees east): the zone of a site
// that has none of its own, whose noon falls near the Sun's transit.
Zone MeanSolarTimeZone(double eastLongitude);

// The UTC reading of a local reading at an offset (hours, positive west).
UtcReading UtcOf(const CivilTime& local, double utOffsetHours);

// An offset east of UTC as "UTC+5:45".
std::string UtcOffsetText(int secondsEast);
// The same of an offset in the program's hours, positive west: 9 gives "UTC-9:00".
std::string UtcOffsetTextOfHours(double utOffsetHours);

// The zone of the local reading of an instant, as exports and charts name
// it: the tz database's name, else the offset in force then.
std::string ZoneTextAt(const Zone& zone, const Instant& at);

// The computer's zone as the settings dialog names it: "Asia/Tokyo, UT+9:00",
// the offset alone when the zone has no name.
std::string ComputerZoneText(std::string_view name, int secondsEast);

}  // namespace kestrane
