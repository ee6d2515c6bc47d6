#pragma once
#include <optional>

#include "calendar_texts.h"
#include "civil_time.h"
#include "shown.h"
#include "ephemeris.h"
#include "julian_day.h"
#include "mars_observation.h"
#include "settings.h"
#include "zone.h"

namespace kestrane {

enum class EphemerisKind { Classic, Precise };

// The settings' zone and the computer's clock at one reading, when they
// give different offsets: the results are right for the settings' zone, and
// perhaps not what the user meant.
struct ZoneDisagreement {
    double settingsUtOffsetHours = 0;  // added to local time to get UT
    double computerUtOffsetHours = 0;
    friend bool operator==(const ZoneDisagreement&, const ZoneDisagreement&) = default;
};

// What the program reads at one instant: the local clock, the meridian and
// the numbers behind it.
struct MeridianReading {
    Instant instant;
    CivilTime time;            // the local reading of the instant
    double utOffsetHours = 0;  // in force there: added to `time` to get UT
    JulianDaySteps julianDay;
    EphemerisKind ephemeris = EphemerisKind::Classic;
    ClassicMeridian meridian;                 // when the classic ephemeris gave the result
    std::optional<MarsObservation> observed;  // when the precise one did
    double centralMeridian = 0;               // the one shown, from whichever gave it
    double degreesToTransit = 0;
    std::optional<int> minutesToTransit;  // none before the first update
};

// The zone the settings choose: the computer's (UTC when it cannot be used);
// else the named zone (TimeZoneName); else the row with its summer-time rule
// (also when the name cannot be read).
Zone ZoneOf(const Settings& settings, bool computerZoneUsable = true);

// The zone the program reads the clock in from `now` on: the computer's or a
// named zone, or the row's offset worked out at `now` and then held, as the
// program always has.
Zone ZoneHeldAt(const Settings& settings, const CivilTime& now, bool computerZoneUsable = true);

// The one reading every window and kestrane-cm show: the precise ephemeris,
// when the settings choose it, for 1900 to 2100; the classic one otherwise.
MeridianReading ReadingAt(const Settings& settings, const Instant& instant, const Zone& zone);

// The status lines, the caption and the picture of a reading. The picture
// follows the meridian in real time, and steps on from `previousFrame` otherwise.
Shown ShowReading(const Settings& settings, const MeridianReading& reading, const CalendarTexts& dateTexts,
                  int previousFrame);
Caption CaptionOf(const Settings& settings, const MeridianReading& reading, const CalendarTexts& dateTexts);

// The program's state: the settings in force, the zone offset and date texts
// they give, the last reading and what it shows. Every operation takes the
// one clock reading of its event; nothing here reads a clock or does I/O.
class MeridianModel {
public:
    MeridianModel() = default;

    // Settings loaded or edited: the caption of a template without codes, the
    // zone offset and date texts at `now`, the minimized update period.
    void TakeSettings(const Settings& settings, const CivilTime& now);

    // One update: the meridian, the status lines, the caption, the picture.
    // A zone row's offset stays as it was worked out (the computer's zone is
    // asked at every update); the date texts are renewed in the first two
    // minutes after midnight. The precise ephemeris, when it is chosen, gives
    // the meridian for 1900 to 2100; the classic one outside those years.
    void Tick(const CivilTime& now);

    // The reading an update at `now` would make, leaving the program as it is:
    // for a window that follows the clock more often than the icon. None for
    // a reading the time scales cannot place.
    std::optional<MeridianReading> ReadingNow(const CivilTime& now) const;

    // The system clock was set: the zone offset and date texts anew, then an update.
    void ClockChanged(const CivilTime& now);

    // The date texts at `now`, and the caption again from the last reading.
    void RenewDateTexts(const CivilTime& now);
    void RenewCaption();

    const Settings& settings() const { return settings_; }
    const MeridianReading& reading() const { return reading_; }
    const Shown& shown() const { return shown_; }
    const CalendarTexts& dateTexts() const { return dateTexts_; }
    // At the last update, from the clock's own offset (a clock that knows none never disagrees).
    const std::optional<ZoneDisagreement>& zoneDisagreement() const { return zoneDisagreement_; }
    double utOffsetHours() const { return utOffsetHours_; }
    // TZ names nothing usable: the settings' zone row serves until the next start.
    void RefuseComputerZone() { computerZoneUsable_ = false; }
    bool computerZoneUsable() const { return computerZoneUsable_; }

    // Seconds between updates while minimized (0 until an update mode is set).
    int iconicIntervalSeconds() const { return iconicIntervalSeconds_; }
    int restoredIntervalSeconds() const { return settings_.restoredIntervalSeconds; }

private:
    void ApplyZone(const CivilTime& now);

    Settings settings_;
    // A zone row's offset is worked out when the settings or the clock
    // change, and then held; the computer's zone is asked at every update.
    Zone zone_ = Zone::FixedOffset(0);
    double utOffsetHours_ = 0;
    CalendarTexts dateTexts_;
    MeridianReading reading_;
    Shown shown_;
    int iconicIntervalSeconds_ = 0;
    bool computerZoneUsable_ = true;
    std::optional<ZoneDisagreement> zoneDisagreement_;
};

}  // namespace kestrane
