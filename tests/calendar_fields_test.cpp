#include "calendar_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "clock_source.h"

namespace {

TEST(CalendarFields, FillsEveryTextFromTheClock) {
    const struct {
        int Year, Month, Day;
        const char* Expected[9];  // day, suffix, month number, name, abbrev, weekday, abbrev, year, short year
    } cases[] = {
        {2000, 1, 1, {"1", "st", "1", "January", "Jan", "Saturday", "Sat", "2000", "00"}},
        {1994, 3, 3, {"3", "rd", "3", "March", "Mar", "Thursday", "Thu", "1994", "94"}},
        {1997, 9, 17, {"17", "th", "9", "September", "Sep", "Wednesday", "Wed", "1997", "97"}},
        {2026, 12, 31, {"31", "st", "12", "December", "Dec", "Thursday", "Thu", "2026", "26"}},
    };
    for (const auto& c : cases) {
        SetWallClock(c.Year, c.Month, c.Day, 0, 1, 0);
        FillCalendarFields();
        const CalendarFieldsRecord& f = CalendarFields;
        const char* actual[9] = {f.DayOfMonth, f.DaySuffix,   f.MonthNumber,   f.MonthName, f.MonthAbbrev,
                                 f.WeekdayName, f.WeekdayAbbrev, f.Year, f.ShortYear};
        for (int i = 0; i < 9; ++i) EXPECT_STREQ(actual[i], c.Expected[i]) << c.Year << "-" << c.Month << "-" << c.Day;
    }
    UseSystemClock();
}

TEST(CalendarFields, OrdinalSuffixes) {
    const char* expected[32] = {nullptr, "st", "nd", "rd", "th", "th", "th", "th", "th", "th", "th",
                                "th",    "th", "th", "th", "th", "th", "th", "th", "th", "th", "st",
                                "nd",    "rd", "th", "th", "th", "th", "th", "th", "th", "st"};
    for (int day = 1; day <= 31; ++day) EXPECT_STREQ(DaySuffixTable[day - 1], expected[day]) << day;
}

}  // namespace
