#include "meridian_model.h"

#include <cmath>

#include "rotation_frame.h"
#include "system_zone.h"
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

UtcReading UtcOf(const CivilTime& local, double utOffsetHours) {
    const double seconds = static_cast<double>(WallClockSeconds(local)) + utOffsetHours * 3600.0;
    const double whole = std::floor(seconds);
    const CivilTime utc = CivilTimeFromWallClockSeconds(static_cast<std::int64_t>(whole));
    return {utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second + (seconds - whole)};
}

void MeridianModel::ApplyZone(const CivilTime& now) {
    dateTexts_ = MakeCalendarTexts(now);
    fixedUtOffsetHours_.reset();
    if (settings_.systemTimeZone) {
        utOffsetHours_ = SystemZoneUtOffsetHours(now);
        return;
    }
    const UtOffset offset = ComputeUtOffset(ZoneChoiceOf(settings_), now);
    // Outside the calendar's years the choice stays manual from now on, in memory only.
    if (offset.fellBackToManual) SwitchToManualDaylight(settings_);
    utOffsetHours_ = offset.hours;
}

void MeridianModel::RenewDateTexts(const CivilTime& now) { dateTexts_ = MakeCalendarTexts(now); }

void MeridianModel::RenewCaption() {
    if (!HasTitleCodes(settings_.iconTitle.view())) return;
    const TitleFacts facts{dateTexts_, reading_.centralMeridian, reading_.time.hour, reading_.time.minute,
                           ReadTransit(reading_.minutesToTransit, reading_.time.hour, reading_.time.minute)};
    shown_.caption = ExpandTitle(settings_.iconTitle.view(), facts);
}

void MeridianModel::Tick(const CivilTime& now) {
    if (now.hour == 0 && now.minute <= 1) dateTexts_ = MakeCalendarTexts(now);

    if (settings_.systemTimeZone && !fixedUtOffsetHours_) utOffsetHours_ = SystemZoneUtOffsetHours(now);

    reading_.time = now;
    reading_.utOffsetHours = utOffsetHours_;
    reading_.julianDay = ComputeJulianDay(now, utOffsetHours_);
    reading_.observed.reset();
    reading_.ephemeris = EphemerisKind::Classic;
    if (settings_.preciseEphemeris) {
        const MarsObservationAtUtc precise = ObserveMarsAtUtc(UtcOf(now, utOffsetHours_));
        if (HasTime(precise.status)) {
            reading_.ephemeris = EphemerisKind::Precise;
            reading_.observed = precise.observation;
            reading_.centralMeridian = precise.observation.centralMeridian;
        }
    }
    if (reading_.ephemeris == EphemerisKind::Classic) {
        reading_.meridian = ComputeClassicMeridian(reading_.julianDay);
        reading_.centralMeridian = reading_.meridian.centralMeridian;
    }
    reading_.degreesToTransit = 360 - reading_.centralMeridian;
    reading_.minutesToTransit = MinutesToTransit(reading_.degreesToTransit);

    shown_.clockLine = FormatClockLine(now);
    shown_.meridianLine = FormatMeridianLine(reading_.centralMeridian);
    RenewCaption();
    shown_.frame = IsRealTime(settings_) ? RealTimeFrame(reading_.centralMeridian, RotationOf(settings_))
                                         : NextAnimationFrame(shown_.frame, RotationOf(settings_));
}

void MeridianModel::ClockChanged(const CivilTime& now) {
    ApplyZone(now);
    Tick(now);
}

}  // namespace kestrane
