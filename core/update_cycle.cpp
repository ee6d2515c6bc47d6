#include "update_cycle.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "calendar_fields.h"
#include "clock_source.h"
#include "ephemeris.h"
#include "julian_day.h"
#include "settings_record.h"
#include "shell_state.h"
#include "time_zone.h"
#include "title_template.h"

std::int32_t TransitTable[TransitTableSize] = {-1, -1};
std::uint8_t RotationFrame = 1;
std::uint8_t LastFrameShown = 0;
char CurrentIconName[7] = {};

namespace {

// Degrees the central meridian advances per day, as the countdown uses it.
constexpr double MeridianDegreesPerDay = 350.89196;

// Sector boundaries from 348.75 down to 11.25; the first one exceeded decides.
constexpr float FrameBoundaries[FrameCount] = {348.75f, 326.25f, 303.75f, 281.25f, 258.75f, 236.25f,
                                               213.75f, 191.25f, 168.75f, 146.25f, 123.75f, 101.25f,
                                               78.75f,  56.25f,  33.75f,  11.25f};
constexpr std::uint8_t NormalFrames[FrameCount] = {1, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::uint8_t ReverseFrames[FrameCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Clock fields are always two digits; the bound lets the compiler see the text fits.
int TwoDigitField(int value) { return value >= 0 && value <= 99 ? value : 0; }

void FormatClockText(const LocalClockRecord& sample) {
    const int weekday = sample.Weekday >= 0 && sample.Weekday <= 6 ? sample.Weekday : 0;
    const int month = sample.Month >= 0 && sample.Month <= 11 ? sample.Month : 0;
    char text[128] = {};
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d\n",
                  WeekdayAbbrevTable[weekday], MonthAbbrevTable[month], TwoDigitField(sample.Day),
                  TwoDigitField(sample.Hour), TwoDigitField(sample.Minute), TwoDigitField(sample.Second),
                  sample.Year + 1900);
    std::memcpy(EphemerisState.ClockText, text, sizeof EphemerisState.ClockText - 1);
}

void StepAnimation() {
    if (Settings.RBNormal) {
        RotationFrame = RotationFrame + 1;
        if (RotationFrame > FrameCount) RotationFrame = 1;
    } else {
        RotationFrame = RotationFrame - 1;
        if (RotationFrame < 1 || RotationFrame > FrameCount) RotationFrame = FrameCount;
    }
    LastFrameShown = 0;
}

}  // namespace

std::uint8_t RealTimeFrame(double centralMeridian, bool normalRotation) {
    for (int k = 0; k < FrameCount; ++k) {
        if (centralMeridian > FrameBoundaries[k]) return normalRotation ? NormalFrames[k] : ReverseFrames[k];
    }
    return 1;  // 11.25 or less, and not-a-number
}

void BuildTransitTable(double degreesToTransit) {
    TransitTable[0] = -1;
    TransitTable[1] = -1;
    int i = 0;
    // At exactly 0 degrees a second pass (x = 360) would need a third slot;
    // the loop stops once the table holds one entry and its terminator.
    for (double x = degreesToTransit; x <= 360.0 && i + 1 < TransitTableSize; x = 360.0 + x) {
        const double hours = x / MeridianDegreesPerDay * 24.0;
        const int h = static_cast<int>(std::floor(hours));
        const int m = static_cast<int>(std::floor((hours - h) * 60.0));
        TransitTable[i] = static_cast<std::int32_t>(h * 60 + m);
        TransitTable[i + 1] = -1;
        ++i;
    }
}

void RunUpdateCycle() {
    const LocalClockRecord sample = SampleClock();
    LocalClock = sample;
    EphemerisState.SampleHour = static_cast<std::uint8_t>(sample.Hour);
    EphemerisState.SampleMinute = static_cast<std::uint8_t>(sample.Minute);

    // Keeps the date texts of the title right across midnight.
    if (EphemerisState.SampleHour == 0 && EphemerisState.SampleMinute <= 1) FillCalendarFields();

    ComputeJulianDay(sample, UtOffsetHours);
    ComputeCentralMeridian();

    FormatClockText(sample);
    std::snprintf(EphemerisState.MeridianText, sizeof EphemerisState.MeridianText,
                  "Current Meridian....: %f\xB0\r\n", EphemerisState.CentralMeridian);

    BuildTransitTable(EphemerisState.DegreesToTransit);
    RefreshTitle();

    if (Settings.Radio1) {
        RotationFrame = RealTimeFrame(EphemerisState.CentralMeridian, Settings.RBNormal != 0);
    } else {
        StepAnimation();
    }
}

void UpdateTick() {
    RunUpdateCycle();
    RepaintPending = 1;
    if (RotationFrame != LastFrameShown) {
        LastFrameShown = RotationFrame;
        if (RotationFrame >= 1 && RotationFrame <= FrameCount) {
            const char name[7] = {'M', 'A', 'R', 'S', static_cast<char>('0' + RotationFrame / 10),
                                  static_cast<char>('0' + RotationFrame % 10), '\0'};
            std::memcpy(CurrentIconName, name, sizeof CurrentIconName);
        }
    }
}
