#include "calendar_fields.h"

#include <cstdio>
#include <cstring>

#include "clock_source.h"

CalendarFieldsRecord CalendarFields;

const char WeekdayAbbrevTable[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char WeekdayNameTable[7][11] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
const char MonthAbbrevTable[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char MonthNameTable[12][11] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char DaySuffixTable[31][3] = {
    "st", "nd", "rd", "th", "th", "th", "th", "th", "th", "th", "th", "th", "th", "th", "th", "th",
    "th", "th", "th", "th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th", "th", "st"};

namespace {

// The sample's fields are always in range for the system clock; a clamp keeps
// any other clock source from indexing past a table.
int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

void FillCalendarFields() {
    LocalClock = SampleClock();
    CalendarFieldsRecord& f = CalendarFields;

    std::snprintf(f.YearScratch, sizeof f.YearScratch, "%d", Clamp(LocalClock.Year + 1900, 0, 9999));
    std::snprintf(f.ShortYear, sizeof f.ShortYear, "%s", f.YearScratch + (std::strlen(f.YearScratch) >= 2 ? 2 : std::strlen(f.YearScratch)));
    std::memcpy(f.Year, f.YearScratch, sizeof f.Year);

    const int day = Clamp(LocalClock.Day, 1, 31);
    const int month = Clamp(LocalClock.Month, 0, 11);
    const int weekday = Clamp(LocalClock.Weekday, 0, 6);
    std::snprintf(f.DayOfMonth, sizeof f.DayOfMonth, "%d", day);
    std::memcpy(f.MonthAbbrev, MonthAbbrevTable[month], sizeof f.MonthAbbrev);
    std::memcpy(f.MonthName, MonthNameTable[month], sizeof f.MonthName);
    std::snprintf(f.MonthNumber, sizeof f.MonthNumber, "%u", static_cast<unsigned char>(month + 1));
    std::memcpy(f.WeekdayAbbrev, WeekdayAbbrevTable[weekday], sizeof f.WeekdayAbbrev);
    std::memcpy(f.WeekdayName, WeekdayNameTable[weekday], sizeof f.WeekdayName);
    std::memcpy(f.DaySuffix, DaySuffixTable[day - 1], sizeof f.DaySuffix);
}
