#pragma once

// The current date as the short texts the title codes copy.
struct CalendarFieldsRecord {
    char DayOfMonth[3] = {};
    char Year[5] = {};
    char ShortYear[5] = {};
    char YearScratch[5] = {};
    char DaySuffix[3] = {};
    char MonthNumber[11] = {};
    char MonthName[11] = {};
    char MonthAbbrev[4] = {};
    char WeekdayName[11] = {};
    char WeekdayAbbrev[4] = {};
};

extern CalendarFieldsRecord CalendarFields;

extern const char WeekdayAbbrevTable[7][4];
extern const char WeekdayNameTable[7][11];
extern const char MonthAbbrevTable[12][4];
extern const char MonthNameTable[12][11];
extern const char DaySuffixTable[31][3];

// Takes a fresh clock sample into LocalClock and rewrites every field from it.
void FillCalendarFields();
