// The computer's own time zone and the precise ephemeris, as the model uses
// them: the offset of each reading from the zone data, the exact UTC instant,
// and the precise meridian driving everything shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "meridian_model.h"
#include "core/zone_scope.h"
#include "computer_zone.h"
#include "tz_setting.h"

namespace kestrane {
namespace {

Settings ComputerZoneSettings(bool precise = false) {
    Settings s;
    s.systemTimeZone = 1;
    s.preciseEphemeris = precise ? 1 : 0;
    return s;
}

struct ZoneCase {
    const char* zone;
    CivilTime local;
    double utOffsetHours;  // positive west
};

TEST(ComputerZone, EachReadingTakesItsZonesOffsetAtThatInstant) {
    const ZoneCase cases[] = {
        {"America/New_York", MakeCivilTime(2026, 3, 8, 1, 59, 59), 5.0},   // before the spring change
        {"America/New_York", MakeCivilTime(2026, 3, 8, 3, 0, 0), 4.0},     // after it
        {"America/New_York", MakeCivilTime(2026, 11, 1, 0, 59, 59), 4.0},  // before the autumn change
        {"America/New_York", MakeCivilTime(2026, 11, 1, 2, 0, 0), 5.0},    // after it
        {"Europe/London", MakeCivilTime(2026, 7, 1, 12, 0, 0), -1.0},
        {"Europe/London", MakeCivilTime(2026, 12, 1, 12, 0, 0), 0.0},
        {"Asia/Kolkata", MakeCivilTime(2026, 12, 16, 22, 59, 57), -5.5},
        {"Asia/Kathmandu", MakeCivilTime(2026, 12, 16, 23, 14, 57), -5.75},
        {"Australia/Adelaide", MakeCivilTime(2026, 12, 16, 3, 59, 57), -10.5},  // summer in the south
        {"Australia/Adelaide", MakeCivilTime(2026, 6, 16, 3, 59, 57), -9.5},
        {"UTC", MakeCivilTime(2026, 12, 16, 17, 29, 57), 0.0},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.local.month << "-" << c.local.day << " "
                                        << c.local.hour << ":" << c.local.minute);
        const ZoneScope zone(c.zone);
        MeridianModel model;
        model.TakeSettings(ComputerZoneSettings(), c.local);
        model.Tick(c.local);
        EXPECT_EQ(model.reading().utOffsetHours, c.utOffsetHours);
        EXPECT_EQ(model.settings().dstManual, 0) << "the zone row's settings stay as they were";
    }
}

TEST(ComputerZone, TheOffsetFollowsTheZoneAtEveryUpdate) {
    const ZoneScope zone("America/New_York");
    MeridianModel model;
    const CivilTime before = MakeCivilTime(2026, 3, 8, 1, 59, 0);
    model.TakeSettings(ComputerZoneSettings(), before);
    model.Tick(before);
    EXPECT_EQ(model.reading().utOffsetHours, 5.0);
    // The clock reads 03:00 a minute later: no clock-change event is needed.
    const CivilTime after = MakeCivilTime(2026, 3, 8, 3, 0, 0);
    model.Tick(after);
    EXPECT_EQ(model.reading().utOffsetHours, 4.0);
    EXPECT_NEAR((model.reading().julianDay.julianDay - 2461107.5) * 86400.0, 7 * 3600.0, 1e-3)
        << "07:00 UTC";
}

TEST(ComputerZone, ReadingsInTheSkippedAndTheRepeatedHourFollowOneRule) {
    const ZoneScope zone("America/New_York");
    const Zone computer = ComputerZone();
    // The skipped reading reads with the offset before the change, and names no instant.
    EXPECT_EQ(computer.OffsetOf(MakeCivilTime(2026, 3, 8, 2, 30, 0)).utOffsetHours, 5.0);
    EXPECT_FALSE(computer.InstantOf(MakeCivilTime(2026, 3, 8, 2, 30, 0)));
    EXPECT_EQ(computer.OffsetOf(MakeCivilTime(2026, 11, 1, 1, 30, 0)).utOffsetHours, 4.0)
        << "its first occurrence, in summer time";
    // The computer's own clock knows which occurrence it reads.
    CivilTime second = MakeCivilTime(2026, 11, 1, 1, 30, 0);
    second.utcOffsetSeconds = -5 * 3600;
    EXPECT_EQ(computer.OffsetOf(second).utOffsetHours, 5.0);
}

TEST(ComputerZone, AnUnknownZoneNameIsReportedNotTakenAsUtc) {
    {
        const ZoneScope zone("Mars/Olympus_Mons");
        ASSERT_TRUE(UnusableTimeZoneSetting());
        EXPECT_NE(UnusableTimeZoneSetting()->find("Mars/Olympus_Mons"), std::string::npos);
    }
    for (const char* known : {"UTC", "Europe/London", ":America/New_York", "EST5EDT", "<+0545>-5:45"}) {
        const ZoneScope zone(known);
        EXPECT_FALSE(UnusableTimeZoneSetting()) << known;
    }
}

TEST(PreciseEphemeris, DrivesTheMeridianTheCountdownAndThePicture) {
    const ZoneScope zone("UTC");
    const CivilTime now = MakeCivilTime(2026, 12, 16, 17, 29, 57);
    MeridianModel model;
    model.TakeSettings(ComputerZoneSettings(true), now);
    model.Tick(now);
    const MeridianReading& r = model.reading();
    ASSERT_EQ(r.ephemeris, EphemerisKind::Precise);
    const MarsObservation direct = *ObserveMarsAt(*InstantFromUtc({2026, 12, 16, 17, 29, 57.0}));
    EXPECT_EQ(r.centralMeridian, direct.centralMeridian);
    EXPECT_EQ(r.degreesToTransit, 360.0 - r.centralMeridian);
    EXPECT_EQ(r.minutesToTransit, MinutesToTransit(360.0 - r.centralMeridian));
    EXPECT_EQ(model.shown().frame, RealTimeFrame(r.centralMeridian, RotationDirection::Normal));
    EXPECT_EQ(model.shown().meridianLine.view(), FormatMeridianLine(r.centralMeridian).view());
    EXPECT_EQ(model.shown().caption.view(), "Mars C.M.=284.5\xB0");
}

TEST(PreciseEphemeris, TheZoneRowsOffsetGivesTheSameInstant) {
    // 12:29:57 Eastern Standard Time is 17:29:57 UTC.
    Settings eastern;
    eastern.preciseEphemeris = 1;
    eastern.daylightSaving = 0;
    MeridianModel model;
    const CivilTime local = MakeCivilTime(2026, 12, 16, 12, 29, 57);
    model.TakeSettings(eastern, local);
    model.Tick(local);
    EXPECT_EQ(model.reading().centralMeridian,
              ObserveMarsAt(*InstantFromUtc({2026, 12, 16, 17, 29, 57.0}))->centralMeridian);
}

TEST(PreciseEphemeris, OutsideItsYearsTheClassicMethodStandsIn) {
    Settings s;
    s.preciseEphemeris = 1;
    s.dstManual = 1;
    s.daylightSaving = 0;
    for (const int year : {1899, 2101}) {
        const CivilTime now = MakeCivilTime(year, 6, 1, 12, 0, 0);
        MeridianModel model;
        model.TakeSettings(s, now);
        model.Tick(now);
        EXPECT_EQ(model.reading().ephemeris, EphemerisKind::Classic) << year;
        EXPECT_EQ(model.reading().centralMeridian, model.reading().meridian.centralMeridian) << year;
    }
}

}  // namespace
}  // namespace kestrane
