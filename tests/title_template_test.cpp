#include "title_template.h"

#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "ephemeris_state.h"

namespace {

using Direction = TransitReading::DirectionKind;

class TitleTemplate : public CoreFixture {
protected:
    std::string Expand(const char* templ, double centralMeridian = 0.0, int hour = 12, int minute = 0,
                       TransitReading reading = {}) {
        SetTemplate(templ);
        EphemerisState.CentralMeridian = centralMeridian;
        EphemerisState.SampleHour = static_cast<std::uint8_t>(hour);
        EphemerisState.SampleMinute = static_cast<std::uint8_t>(minute);
        RefreshTitleWithReading(reading);
        return CurrentTitle;
    }
    static TransitReading Transit(Direction direction, int interval, int clock = 0, bool has = true) {
        TransitReading r;
        r.Direction = direction;
        r.IntervalMinutes = interval;
        r.ClockMinutes = clock;
        r.HasTransit = has;
        return r;
    }
};

TEST_F(TitleTemplate, WorkedExamples) {
    SetWallClock(1994, 3, 3, 9, 0, 0);  // a Thursday
    FillCalendarFields();
    EXPECT_EQ(Expand("Mars C.M.=~C", 123.456), "Mars C.M.=123.5\xB0");
    EXPECT_EQ(Expand("Mars C.M.=~C", 45.678), "Mars C.M.=45.68\xB0");
    EXPECT_EQ(Expand("Mars C.M.=~C", 5.4321), "Mars C.M.=5.432\xB0");
    EXPECT_EQ(Expand("CM~c", 7.2), "CM  7\xB0");
    EXPECT_EQ(Expand("~w ~m ~d~o ~y"), "Thu Mar 3rd 94");
    EXPECT_EQ(Expand("~1~a ~2", 0, 0, 5), "12:05am 00:05");
    EXPECT_EQ(Expand("~1 ~A", 0, 13, 7), "1:07 PM");
    EXPECT_EQ(Expand("~A", 0, 9, 0), "PM");
    EXPECT_EQ(Expand("Mars ~N", 0, 12, 0, Transit(Direction::Next, 125)), "Next Transit in 2 hours, 5 min");
    EXPECT_EQ(Expand("~N", 0, 12, 0, Transit(Direction::Next, 60)), "Next Transit in 1 hour");
    EXPECT_EQ(Expand("~N", 0, 12, 0, Transit(Direction::Next, 1)), "Next Transit in 1 minute");
    EXPECT_EQ(Expand("~N", 0, 12, 0, Transit(Direction::Next, 0)), "Martian Meridian Crossing");
    EXPECT_EQ(Expand("~N", 0, 12, 0, Transit(Direction::Last, 45)), "Last Transit: 45 minutes ago");
    EXPECT_EQ(Expand("~N", 0, 12, 0, Transit(Direction::Last, 150)), "Last Transit: 2 hours, 30 min");
    EXPECT_EQ(Expand("T-~n", 0, 12, 0, Transit(Direction::Next, 125)), "T-2:05");
    EXPECT_EQ(Expand("~T~1 ~A", 0, 12, 0, Transit(Direction::Next, 323, 17 * 60 + 23)), "5:23 PM");
    EXPECT_EQ(Expand("~T~1 ~A", 0, 12, 0, Transit(Direction::Next, 0, 0, false)), "Tomorrow ");
    EXPECT_EQ(Expand("Sun~~day~Z"), "Sunday");
    SetWallClock(1997, 9, 17, 9, 0, 0);  // a Wednesday: 69 characters
    FillCalendarFields();
    EXPECT_EQ(Expand("~W ~W ~W ~W ~W ~W ~W"), "Mars C.M.=~C");
}

TEST_F(TitleTemplate, MeridianWidthThresholds) {
    const struct {
        const char* Template;
        double Value;
        const char* Title;
    } cases[] = {
        {"~C", 100.0, "100.0\xB0"}, {"~C", 10.0, "10.00\xB0"},   {"~C", 99.996, "100.00\xB0"},
        {"~C", 9.9996, "10.000\xB0"}, {"~C", 0.0, "0.000\xB0"},  {"~C", 360.0, "360.0\xB0"},
        {"~c", 359.6, "360\xB0"},    {"~c", 100.2, "100\xB0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Expand(c.Template, c.Value), c.Title) << c.Value;
}

TEST_F(TitleTemplate, TwelveHourDialAndMarkers) {
    const struct {
        const char* Template;
        int Hour, Minute;
        const char* Title;
    } cases[] = {
        {"~1~A", 12, 0, "12:00PM"},
        {"~1~A", 0, 0, "12:00AM"},
        {"~2~p", 0, 0, "00:00a"},
        {"~2~P", 23, 9, "23:09P"},
        {"~a~1", 9, 30, "pm9:30"},            // a marker before any clock code shows PM
        {"~1~a ~a~2", 9, 30, "9:30am am09:30"},  // a marker shows the earlier clock code's
    };
    for (const auto& c : cases) EXPECT_EQ(Expand(c.Template, 0, c.Hour, c.Minute), c.Title) << c.Template;
}

TEST_F(TitleTemplate, TransitCodesSwitchTheClockToTheTransitTime) {
    const TransitReading next = Transit(Direction::Next, 0, 21 * 60 + 4);
    EXPECT_EQ(Expand("~n ~2", 0, 8, 15, next), "0:00 21:04");
    EXPECT_EQ(Expand("~t~2 ~a", 0, 8, 15, next), "21:04 pm");
    // The crossing turns the markers off; ~n at 0:00 does not.
    EXPECT_EQ(Expand("~N~a", 0, 8, 15, next), "Martian Meridian Crossing");
    EXPECT_EQ(Expand("~n~a", 0, 8, 15, next), "0:00pm");
    EXPECT_EQ(Expand("~n~1~a", 0, 8, 15, next), "0:009:04pm");
    EXPECT_EQ(Expand("~n", 0, 8, 15, Transit(Direction::Last, 5)), "0:05 ago");
}

TEST_F(TitleTemplate, LengthLimits) {
    const std::string sixty(60, 'x');
    EXPECT_EQ(Expand(("~2" + std::string(55, 'x')).c_str(), 0, 10, 10), "10:10" + std::string(55, 'x'));
    EXPECT_EQ(Expand(("~2" + std::string(56, 'x')).c_str(), 0, 10, 10), "Mars C.M.=~C");
    // A template whose expansion would pass 121 characters stops the walk safely.
    SetWallClock(1997, 9, 17, 9, 0, 0);
    FillCalendarFields();
    EXPECT_EQ(Expand("~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W~W"), "Mars C.M.=~C");
    EXPECT_EQ(Expand("~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n~n",
                     0, 0, 0, Transit(Direction::Last, 1439)),
              "Mars C.M.=~C");
    EXPECT_EQ(Expand("abc~"), "abc");
}

TEST_F(TitleTemplate, TransitReadingCountsFromTheClockSample) {
    const struct {
        int Entry, Hour, Minute;
        int Interval, Clock;
        bool Has;
    } cases[] = {
        {1190, 12, 0, 1190, 1910, false},  // 19 h 50 min after noon: tomorrow
        {90, 22, 29, 90, 1439, true},      // 23:59 today
        {90, 22, 30, 90, 1440, false},     // midnight counts as tomorrow
        {0, 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        const TransitReading r = TakeTransitReading(c.Entry, static_cast<std::uint8_t>(c.Hour),
                                                    static_cast<std::uint8_t>(c.Minute));
        EXPECT_EQ(r.Direction, Direction::Next);
        EXPECT_EQ(r.IntervalMinutes, c.Interval);
        EXPECT_EQ(r.ClockMinutes, c.Clock);
        EXPECT_EQ(r.HasTransit, c.Has) << c.Entry << " at " << c.Hour << ":" << c.Minute;
    }
}

TEST_F(TitleTemplate, CaptionIsSetOnlyWhenTheTitleChangesAndTheWindowExists) {
    Expand("Mars C.M.=~C", 69.8);  // no window yet: the title changes, the caption call waits
    EXPECT_TRUE(Recorder.Captions.empty());

    MainWindow = 7;
    Expand("Mars C.M.=~C", 70.1);
    Expand("Mars C.M.=~C", 70.1);
    ASSERT_EQ(Recorder.Captions.size(), 1u);
    EXPECT_EQ(Recorder.Captions[0].Window, 7u);
    EXPECT_EQ(Recorder.Captions[0].Text, "Mars C.M.=70.10\xB0");

    // A template without codes is the caption at once and is never expanded.
    SetTemplate("Mars");
    EXPECT_FALSE(TitleHasCodes);
    EXPECT_STREQ(CurrentTitle, "Mars");
    ASSERT_EQ(Recorder.Captions.size(), 2u);
    EXPECT_EQ(Recorder.Captions[1].Text, "Mars");
    RefreshTitle();
    EXPECT_EQ(Recorder.Captions.size(), 2u);
}

}  // namespace
