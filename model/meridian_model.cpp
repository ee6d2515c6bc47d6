#include "meridian_model.h"

#include "rotation_frame.h"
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

void MeridianModel::ApplyZone(const CivilTime& now) {
    dateTexts_ = MakeCalendarTexts(now);
    const UtOffset offset = ComputeUtOffset(ZoneChoiceOf(settings_), now);
    // Outside the calendar's years the choice stays manual from now on, in memory only.
    if (offset.fellBackToManual) SwitchToManualDaylight(settings_);
    utOffsetHours_ = offset.hours;
}

void MeridianModel::RenewDateTexts(const CivilTime& now) { dateTexts_ = MakeCalendarTexts(now); }

void MeridianModel::RenewCaption() {
    if (!HasTitleCodes(settings_.iconTitle.view())) return;
    const TitleFacts facts{dateTexts_, reading_.meridian.centralMeridian, reading_.time.hour, reading_.time.minute,
                           ReadTransit(reading_.minutesToTransit, reading_.time.hour, reading_.time.minute)};
    shown_.caption = ExpandTitle(settings_.iconTitle.view(), facts);
}

void MeridianModel::Tick(const CivilTime& now) {
    if (now.hour == 0 && now.minute <= 1) dateTexts_ = MakeCalendarTexts(now);

    reading_.time = now;
    reading_.utOffsetHours = utOffsetHours_;
    reading_.julianDay = ComputeJulianDay(now, utOffsetHours_);
    reading_.meridian = ComputeClassicMeridian(reading_.julianDay);
    reading_.minutesToTransit = MinutesToTransit(reading_.meridian.degreesToTransit);

    shown_.clockLine = FormatClockLine(now);
    shown_.meridianLine = FormatMeridianLine(reading_.meridian.centralMeridian);
    RenewCaption();
    shown_.frame = IsRealTime(settings_) ? RealTimeFrame(reading_.meridian.centralMeridian, RotationOf(settings_))
                                         : NextAnimationFrame(shown_.frame, RotationOf(settings_));
}

void MeridianModel::ClockChanged(const CivilTime& now) {
    ApplyZone(now);
    Tick(now);
}

}  // namespace kestrane
