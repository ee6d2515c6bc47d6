#pragma once
#include <optional>

#include "calendar_texts.h"
#include "civil_time.h"
#include "desktop.h"
#include "ephemeris.h"
#include "julian_day.h"
#include "mars_observation.h"
#include "settings.h"

namespace kestrane {

enum class EphemerisKind { Classic, Precise };

// The results of the last update.
struct MeridianReading {
    CivilTime time;
    double utOffsetHours = 0;
    JulianDaySteps julianDay;
    EphemerisKind ephemeris = EphemerisKind::Classic;
    ClassicMeridian meridian;                 // when the classic ephemeris gave the result
    std::optional<MarsObservation> observed;  // when the precise one did
    double centralMeridian = 0;               // the one shown, from whichever gave it
    double degreesToTransit = 0;
    std::optional<int> minutesToTransit;  // none before the first update
};

// The UTC reading of a local reading and its offset to UT (hours, positive west).
UtcReading UtcOf(const CivilTime& local, double utOffsetHours);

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

    // The system clock was set: the zone offset and date texts anew, then an update.
    void ClockChanged(const CivilTime& now);

    // The date texts at `now`, and the caption again from the last reading.
    void RenewDateTexts(const CivilTime& now);
    void RenewCaption();

    // Takes this offset to UT instead of the zone's until the settings or
    // the clock change (kestrane-cm's --ut-offset).
    void SetUtOffset(double hours) { fixedUtOffsetHours_ = utOffsetHours_ = hours; }

    const Settings& settings() const { return settings_; }
    const MeridianReading& reading() const { return reading_; }
    const Shown& shown() const { return shown_; }
    const CalendarTexts& dateTexts() const { return dateTexts_; }
    double utOffsetHours() const { return utOffsetHours_; }
    // Seconds between updates while minimized (0 until an update mode is set).
    int iconicIntervalSeconds() const { return iconicIntervalSeconds_; }
    int restoredIntervalSeconds() const { return settings_.restoredIntervalSeconds; }

private:
    void ApplyZone(const CivilTime& now);

    Settings settings_;
    double utOffsetHours_ = 0;
    CalendarTexts dateTexts_;
    MeridianReading reading_;
    Shown shown_;
    int iconicIntervalSeconds_ = 0;
    std::optional<double> fixedUtOffsetHours_;
};

}  // namespace kestrane
