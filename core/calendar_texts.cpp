#include "calendar_texts.h"

#include <cstdio>

#include "angles.h"

namespace kestrane {
namespace {

// A clock may hand over anything; a clamp keeps every table lookup in range.
int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

std::string_view DaySuffix(int day) {
    switch (day) {
        case 1: case 21: case 31: return "st";
        case 2: case 22: return "nd";
        case 3: case 23: return "rd";
        default: return "th";
    }
}

}  // namespace

CalendarTexts MakeCalendarTexts(const CivilTime& date) {
    CalendarTexts texts;
    char number[16];
    std::snprintf(number, sizeof number, "%d", Clamp(date.year, 0, 9999));
    texts.year = number;
    const std::string_view year = texts.year.view();
    texts.shortYear = year.size() >= 2 ? year.substr(2) : year.substr(year.size());

    const int day = Clamp(date.day, 1, 31);
    const int month = Clamp(date.month, 1, 12);
    const int weekday = Clamp(date.weekday, 0, 6);
    std::snprintf(number, sizeof number, "%d", day);
    texts.dayOfMonth = number;
    texts.daySuffix = DaySuffix(day);
    std::snprintf(number, sizeof number, "%d", month);
    texts.monthNumber = number;
    texts.monthName = MonthNames[month - 1];
    texts.monthAbbrev = MonthAbbrevs[month - 1];
    texts.weekdayName = WeekdayNames[weekday];
    texts.weekdayAbbrev = WeekdayAbbrevs[weekday];
    return texts;
}

StatusLine FormatClockLine(const CivilTime& time) {
    // Clock fields are two digits; the bound lets the compiler see the text fits.
    const auto twoDigits = [](int value) { return value >= 0 && value <= 99 ? value : 0; };
    char text[128];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d\n",
                  WeekdayAbbrevs[static_cast<std::size_t>(Clamp(time.weekday, 0, 6))].data(),
                  MonthAbbrevs[static_cast<std::size_t>(Clamp(time.month, 1, 12) - 1)].data(), twoDigits(time.day),
                  twoDigits(time.hour), twoDigits(time.minute), twoDigits(time.second), time.year);
    return StatusLine(text);
}

StatusLine FormatMeridianLine(double centralMeridian) {
    char text[128];
    std::snprintf(text, sizeof text, "Current Meridian....: %f\xB0\r\n", PrintableAngle(centralMeridian, 6));
    return StatusLine(text);
}

}  // namespace kestrane
