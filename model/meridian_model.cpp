#include "meridian_model.h"

#include <cmath>

#include "named_zone.h"
#include "rotation_frame.h"
#include "computer_zone.h"
#include "title_template.h"
#include "transit.h"
#include "zones.h"

namespace kestrane {

void MeridianModel::TakeSettings(const Settings& settings, const CivilTime& now) {
    settings_ = settings;
    if (!HasTitleCodes(settings_.iconTitle.view())) shown_.caption = Caption(settings_.iconTitle.view());
    ApplyZone(now);
    if (const auto seconds = IconicIntervalSeconds(settings_)) iconicIntervalSeconds_ = *seconds;
    shown_.backgroundRow = settings_.backgroundRow;
}

Zone ZoneOf(const Settings& settings, bool computerZoneUsable) {
    // A computer's zone that cannot be read leaves the clock on UTC (the program
    // sets TZ so): a row the user did not choose would shift every result.
    if (settings.systemTimeZone) return computerZoneUsable ? ComputerZone() : Zone::FixedOffset(0);
    if (!settings.timeZoneName.empty()) {
        if (Result<Zone> named = NamedZone(settings.timeZoneName.view())) return *named;
    }
    return Zone::Row(ZoneChoiceOf(settings));
}

Zone ZoneHeldAt(const Settings& settings, const CivilTime& now, bool computerZoneUsable) {
    const Zone zone = ZoneOf(settings, computerZoneUsable);
    // Only a row's offset is held: a real zone knows its own changes.
    if (zone.isComputer() || !zone.name().empty()) return zone;
    return Zone::FixedOffset(zone.OffsetOf(now).utOffsetHours);
}

void MeridianModel::ApplyZone(const CivilTime& now) {
    dateTexts_ = MakeCalendarTexts(now);
    zone_ = ZoneHeldAt(settings_, now, computerZoneUsable_);
    utOffsetHours_ = zone_.OffsetOf(now).utOffsetHours;
}

void MeridianModel::RenewDateTexts(const CivilTime& now) { dateTexts_ = MakeCalendarTexts(now); }

void MeridianModel::RenewCaption() {
    if (!HasTitleCodes(settings_.iconTitle.view())) return;
    shown_.caption = CaptionOf(settings_, reading_, dateTexts_);
}

MeridianReading ReadingAt(const Settings& settings, const Instant& instant, const Zone& zone) {
    MeridianReading reading;
    reading.instant = instant;
    const LocalReading local = zone.LocalOf(instant);
    reading.time = local.clock;
    reading.utOffsetHours = local.utOffsetHours;
    reading.julianDay = ComputeJulianDay(local.clock, local.utOffsetHours);
    if (settings.preciseEphemeris) {
        if (const Result<MarsObservation> precise = ObserveMarsAt(instant)) {
            reading.ephemeris = EphemerisKind::Precise;
            reading.observed = *precise;
            reading.centralMeridian = precise->centralMeridian;
        }
    }
    if (reading.ephemeris == EphemerisKind::Classic) {
        reading.meridian = ComputeClassicMeridian(reading.julianDay);
        reading.centralMeridian = reading.meridian.centralMeridian;
    }
    reading.degreesToTransit = 360 - reading.centralMeridian;
    reading.minutesToTransit = MinutesToTransit(reading.degreesToTransit);
    return reading;
}

Caption CaptionOf(const Settings& settings, const MeridianReading& reading, const CalendarTexts& dateTexts) {
    const UtcReading ut = UtcToSecond(reading.instant);
    const TitleFacts facts{dateTexts,
                           reading.centralMeridian,
                           reading.time.hour,
                           reading.time.minute,
                           ReadTransit(reading.minutesToTransit, reading.time.hour, reading.time.minute),
                           ut.hour,
                           ut.minute};
    return ExpandTitle(settings.iconTitle.view(), facts);
}

Shown ShowReading(const Settings& settings, const MeridianReading& reading, const CalendarTexts& dateTexts,
                  int previousFrame) {
    Shown shown;
    shown.backgroundRow = settings.backgroundRow;
    shown.clockLine = FormatClockLine(reading.time);
    shown.meridianLine = FormatMeridianLine(reading.centralMeridian);
    shown.caption = HasTitleCodes(settings.iconTitle.view()) ? CaptionOf(settings, reading, dateTexts)
                                                            : Caption(settings.iconTitle.view());
    shown.frame = IsRealTime(settings) ? RealTimeFrame(reading.centralMeridian, RotationOf(settings))
                                       : NextAnimationFrame(previousFrame, RotationOf(settings));
    return shown;
}

void MeridianModel::Tick(const CivilTime& now) {
    if (now.hour == 0 && now.minute <= 1) dateTexts_ = MakeCalendarTexts(now);
    zoneDisagreement_.reset();
    std::optional<MeridianReading> reading = ReadingNow(now);
    if (!reading) return;
    reading_ = *reading;
    shown_ = ShowReading(settings_, reading_, dateTexts_, shown_.frame);
    if (!zone_.isComputer() && now.utcOffsetSeconds) {
        const double computer = -*now.utcOffsetSeconds / 3600.0;
        if (computer != reading_.utOffsetHours) zoneDisagreement_ = ZoneDisagreement{reading_.utOffsetHours, computer};
    }
}

std::optional<MeridianReading> MeridianModel::ReadingNow(const CivilTime& now) const {
    // A reading the clocks skip (only a stand-in clock gives one) is read
    // with the offset before the change, as the computer's clock would.
    const Result<Instant> instant = InstantFromUtc(UtcOf(now, zone_.OffsetOf(now).utOffsetHours));
    if (!instant) return std::nullopt;
    // The computer's clock tells its own offset at this instant: asking the
    // zone data again would cost a tzset, and its allocation, every second.
    const bool offsetKnown = zone_.isComputer() && now.utcOffsetSeconds;
    return ReadingAt(settings_, *instant, offsetKnown ? Zone::FixedOffset(-*now.utcOffsetSeconds / 3600.0) : zone_);
}

void MeridianModel::ClockChanged(const CivilTime& now) {
    ApplyZone(now);
    Tick(now);
}

}  // namespace kestrane
