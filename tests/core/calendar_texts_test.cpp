#include "calendar_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrane {
namespace {

// A reading no clock gives; every field must still land inside its table.
CivilTime OutOfRange() {
    CivilTime t;
    t.year = 12345;
    t.month = 13;
    t.day = 0;
    t.hour = 100;
    t.minute = -1;
    t.second = 60;
    t.weekday = 7;
    return t;
}

TEST(CalendarTexts, FillsEveryTextFromTheDate) {
    const struct {
        CivilTime date;
        const char* expected[9];  // day, suffix, month number, name, abbrev, weekday, abbrev, year, short year
    } cases[] = {
        {MakeCivilTime(2000, 1, 1, 0, 1, 0), {"1", "st", "1", "January", "Jan", "Saturday", "Sat", "2000", "00"}},
        {MakeCivilTime(1994, 3, 3, 0, 1, 0), {"3", "rd", "3", "March", "Mar", "Thursday", "Thu", "1994", "94"}},
        {MakeCivilTime(1997, 9, 17, 0, 1, 0), {"17", "th", "9", "September", "Sep", "Wednesday", "Wed", "1997", "97"}},
        {MakeCivilTime(2026, 12, 31, 0, 1, 0), {"31", "st", "12", "December", "Dec", "Thursday", "Thu", "2026", "26"}},
        {OutOfRange(), {"1", "st", "12", "December", "Dec", "Saturday", "Sat", "9999", "99"}},
    };
    for (const auto& c : cases) {
        const CalendarTexts f = MakeCalendarTexts(c.date);
        const std::string_view actual[9] = {f.dayOfMonth.view(),  f.daySuffix.view(),     f.monthNumber.view(),
                                            f.monthName.view(),   f.monthAbbrev.view(),   f.weekdayName.view(),
                                            f.weekdayAbbrev.view(), f.year.view(),        f.shortYear.view()};
        for (int i = 0; i < 9; ++i) EXPECT_EQ(actual[i], c.expected[i]) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
}

TEST(CalendarTexts, OrdinalSuffixesOfTheTeensAndTheTwenties) {
    const struct {
        int day;
        const char* suffix;
    } cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"},
                 {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {30, "th"}, {31, "st"}};
    for (const auto& c : cases)
        EXPECT_EQ(MakeCalendarTexts(MakeCivilTime(2001, 1, c.day, 12, 0, 0)).daySuffix.view(), c.suffix) << c.day;
}

TEST(CalendarTexts, StatusLines) {
    EXPECT_EQ(FormatClockLine(MakeCivilTime(2000, 1, 1, 12, 0, 0)).view(), "Sat Jan 01 12:00:00 2000\n");
    EXPECT_EQ(FormatClockLine(MakeCivilTime(1994, 3, 3, 7, 5, 9)).view(), "Thu Mar 03 07:05:09 1994\n")
        << "day and time zero-padded";
    EXPECT_EQ(FormatClockLine(OutOfRange()).view(), "Sat Dec 00 00:00:60 12345\n");
    EXPECT_EQ(FormatMeridianLine(69.796594).view(), "Current Meridian....: 69.796594\xB0\r\n");
    EXPECT_EQ(FormatMeridianLine(359.9999996).view(), "Current Meridian....: 0.000000\xB0\r\n") << "360 is 0";
}

}  // namespace
}  // namespace kestrane
