#pragma once
#include <array>
#include <string_view>

#include "civil_time.h"
#include "fixed_text.h"

namespace kestrane {

inline constexpr std::array<std::string_view, 7> WeekdayAbbrevs = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr std::array<std::string_view, 7> WeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                                 "Thursday", "Friday", "Saturday"};
inline constexpr std::array<std::string_view, 12> MonthAbbrevs = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::array<std::string_view, 12> MonthNames = {
    "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
    "December"};

// The date as the short texts the title codes copy.
struct CalendarTexts {
    FixedText<3> dayOfMonth;
    FixedText<3> daySuffix;  // "st", "nd", "rd", "th"
    FixedText<3> monthNumber;
    FixedText<10> monthName;
    FixedText<4> monthAbbrev;
    FixedText<10> weekdayName;
    FixedText<4> weekdayAbbrev;
    FixedText<5> year;
    FixedText<3> shortYear;  // the year's text after its first two digits
};

CalendarTexts MakeCalendarTexts(const CivilTime& date);

// The restored window's two lines, in the program's 8-bit text.
using StatusLine = FixedText<81>;
StatusLine FormatClockLine(const CivilTime& time);            // "Sat Jan 01 12:00:00 2000\n"
StatusLine FormatMeridianLine(double centralMeridian);        // "Current Meridian....: 69.796594°\r\n"

}  // namespace kestrane
