// The update flow: what one update fills in, and what stays between updates.
#include "meridian_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings_file.h"
#include "test_support.h"

namespace kestrane {
namespace {

// Greenwich without summer time: the clock reading is Universal Time.
Settings AtGreenwich() {
    Settings s;
    s.zoneRow = 0;
    s.daylightSaving = 0;
    return s;
}

TEST(MeridianModel, J2000ExampleFillsTheReadingAndWhatIsShown) {
    const CivilTime j2000 = MakeCivilTime(2000, 1, 1, 12, 0, 0);
    MeridianModel model;
    model.TakeSettings(AtGreenwich(), j2000);
    model.Tick(j2000);
    EXPECT_EQ(model.reading().utOffsetHours, 0.0);
    EXPECT_EQ(model.reading().minutesToTransit, 1190);
    const Shown& shown = model.shown();
    EXPECT_EQ(shown.clockLine.view(), "Sat Jan 01 12:00:00 2000\n");
    EXPECT_EQ(shown.meridianLine.view(), "Current Meridian....: 69.796594\xB0\r\n");
    EXPECT_EQ(shown.frame, 4);
    EXPECT_EQ(shown.caption.view(), "Mars C.M.=69.80\xB0");

    Settings reverse = AtGreenwich();
    reverse.normalRotation = 0;
    reverse.reverseRotation = 1;
    model.TakeSettings(reverse, j2000);
    model.Tick(j2000);
    EXPECT_EQ(model.shown().frame, 14);
}

TEST(MeridianModel, DateTextsAreRenewedInTheFirstTwoMinutesAfterMidnight) {
    const struct {
        int hour, minute, second;
        const char* caption;
    } cases[] = {
        {0, 0, 30, "1 June"},
        {0, 1, 59, "1 June"},
        {0, 2, 0, "31 May"},
        {23, 59, 59, "31 May"},
    };
    for (const auto& c : cases) {
        Settings s;
        s.iconTitle = "~d ~M";
        MeridianModel model;
        model.TakeSettings(s, MakeCivilTime(2001, 5, 31, 12, 0, 0));
        model.Tick(MakeCivilTime(2001, 6, 1, c.hour, c.minute, c.second));
        EXPECT_EQ(model.shown().caption.view(), c.caption) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST(MeridianModel, AnimationStepsOnEveryUpdateAndWraps) {
    const struct {
        bool normal;
        std::vector<int> frames;  // from the first picture, at one and the same clock reading
    } cases[] = {
        {true, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2}},
        {false, {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 16}},
    };
    const CivilTime now = MakeCivilTime(2000, 1, 1, 12, 0, 0);
    for (const auto& c : cases) {
        Settings s;
        s.realTime = 0;
        s.every1s = 1;
        s.normalRotation = c.normal ? 1 : 0;
        s.reverseRotation = c.normal ? 0 : 1;
        MeridianModel model;
        model.TakeSettings(s, now);
        std::vector<int> frames;
        for (std::size_t tick = 0; tick < c.frames.size(); ++tick) {
            model.Tick(now);
            frames.push_back(model.shown().frame);
        }
        EXPECT_EQ(frames, c.frames) << (c.normal ? "normal" : "reverse");
    }
}

TEST(MeridianModel, ZoneOffsetStaysUntilTheClockIsSet) {
    MeridianModel model;
    model.TakeSettings(Settings{}, MakeCivilTime(1996, 4, 6, 12, 0, 0));  // Eastern, US rule, the day before
    const CivilTime summer = MakeCivilTime(1996, 4, 7, 12, 0, 0);
    model.Tick(summer);
    EXPECT_EQ(model.reading().utOffsetHours, 5.0) << "an update keeps the offset";
    model.ClockChanged(summer);
    EXPECT_EQ(model.reading().utOffsetHours, 4.0);
    EXPECT_EQ(model.reading().time, summer);
}

// Outside the calendar's years a region rule becomes manual summer time: in
// memory at once, in the file with the next save.
// Outside the built-in calendar's years a region follows its real rules:
// nothing turns manual, and nothing is written for it.
TEST(MeridianModel, RegionRuleOutsideTheCalendarKeepsTheRegion) {
    ScratchDirectory scratch;
    const SettingsFile file(scratch.File("KESTRANE.INI"));
    const struct {
        CivilTime now;
        double utOffsetHours;
    } cases[] = {{MakeCivilTime(2026, 12, 16, 12, 0, 0), 5.0}, {MakeCivilTime(2026, 7, 4, 12, 0, 0), 4.0}};
    for (const auto& c : cases) {
        MeridianModel model;
        model.TakeSettings(file.Load().settings, c.now);
        EXPECT_EQ(model.settings().dstManual, 0);
        EXPECT_EQ(model.settings().dstUS, 1);
        EXPECT_EQ(model.utOffsetHours(), c.utOffsetHours) << c.now.month;
        EXPECT_FALSE(file.Exists());
    }
}

TEST(MeridianModel, ClockFollowsJumpsBackAndForth) {
    // A clock set back or forward by hours, across midnight, to 1901 and 2099:
    // every result follows and stays in range.
    const CivilTime readings[] = {
        MakeCivilTime(2026, 12, 16, 23, 59, 0), MakeCivilTime(2026, 12, 17, 0, 0, 0),
        MakeCivilTime(2026, 12, 16, 3, 0, 0),   MakeCivilTime(1901, 1, 1, 0, 0, 0),
        MakeCivilTime(2099, 12, 31, 23, 59, 0), MakeCivilTime(1996, 4, 7, 2, 30, 0),
    };
    MeridianModel model;
    model.TakeSettings(Settings{}, readings[0]);
    for (const CivilTime& now : readings) {
        model.Tick(now);
        const MeridianReading& r = model.reading();
        EXPECT_EQ(r.time, now);
        EXPECT_GE(r.meridian.centralMeridian, 0.0);
        EXPECT_LE(r.meridian.centralMeridian, 360.0);
        ASSERT_TRUE(r.minutesToTransit.has_value());
        EXPECT_GE(*r.minutesToTransit, 0);
        EXPECT_LE(*r.minutesToTransit, 1477);
        EXPECT_GE(model.shown().frame, 1);
        EXPECT_LE(model.shown().frame, 16);
    }
}

TEST(MeridianModel, TemplateWithoutCodesIsTheCaptionBeforeAndAfterUpdates) {
    Settings s;
    s.iconTitle = "Mars";
    const CivilTime now = MakeCivilTime(2000, 1, 1, 12, 0, 0);
    MeridianModel model;
    model.TakeSettings(s, now);
    EXPECT_EQ(model.shown().caption.view(), "Mars");
    model.Tick(now);
    EXPECT_EQ(model.shown().caption.view(), "Mars");
}

}  // namespace
}  // namespace kestrane
