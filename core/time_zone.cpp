#include "time_zone.h"

#include "calendar_fields.h"
#include "local_clock.h"
#include "settings_record.h"

double UtOffsetHours = 0.0;

const ZoneRow ZoneTable[ZoneCount] = {
    {"  0:00 GMT Greenwich Mean Time", 0},
    {"- 1:00 A-1 Atlantic -1", 1},
    {"- 2:00 A-2 Atlantic -2", 2},
    {"- 3:00 SA3 South America -3", 3},
    {"- 4:00 AST Atlantic Standard", 4},
    {"- 5:00 EST Eastern Standard Time", 5},
    {"- 6:00 CST Central Standard Time", 6},
    {"- 7:00 MST Mountain Standard Time", 7},
    {"- 8:00 PST Pacific Standard Time", 8},
    {"- 9:00 PS9 Pacific Standard -9", 9},
    {"-10:00 HST Hawaiian Standard Time", 10},
    {"-11:00 P11 Pacific Standard -11", 11},
    {"-12:00 P12 Pacific Standard -12", 12},
    {"  1:00 CET Central European Time", -1},
    {"  2:00 E2T Europe +2", -2},
    {"  3:00 MET Middle East/Russia", -3},
    {"  4:00 A4T Asia +4", -4},
    {"  5:00 A5T Asia +5", -5},
    {"  6:00 A6T Asia +6", -6},
    {"  7:00 A7T Asia +7", -7},
    {"  8:00 AWT Austrailian Western Time", -8},
    {"  9:00 ACT Austrailian Central Time", -9},
    {" 10:00 AET Austrailian Eastern Time", -10},
    {" 11:00 A11 Austrailia/New Zealand", -11},
    {" 12:00 NZT New Zealand", -12},
};

const DstCalendarRecord DstCalendar = {
    // US 1993-1997, UK 1993-1997, Europe 1993-1997
    {94, 93, 92, 98, 96, 87, 86, 85, 84, 82, 87, 86, 85, 84, 82},
    {304, 303, 302, 301, 299, 297, 296, 295, 301, 299, 269, 268, 267, 266, 271},
};

namespace {

int DaylightFlag(int year, int dayOfYear) {
    SettingsRecord& s = Settings;
    if (s.DST_RB_Manual) return s.DaylightSavingsTime ? 1 : 0;
    if (!s.DaylightSavingsTime) return 0;

    // With no region flag set at all (a hand-edited file), the US dates apply.
    int region = DstRegionUS;
    if (s.DST_RB_US) region = DstRegionUS;
    if (s.DST_RB_UK) region = DstRegionUK;
    if (s.DST_RB_Europe) region = DstRegionEurope;

    if (year < DstFirstYear || year > DstLastYear) {
        s.DST_RB_Manual = 1;
        s.DST_RB_US = 0;
        s.DST_RB_UK = 0;
        s.DST_RB_Europe = 0;
        return 1;
    }
    const int index = region * 5 + (year - DstFirstYear);
    return DstCalendar.FirstDay[index] <= dayOfYear && dayOfYear <= DstCalendar.LastDay[index] ? 1 : 0;
}

}  // namespace

void ApplyTimeZone() {
    FillCalendarFields();
    const int year = LocalClock.Year + 1900;
    const int dayOfYear = LocalClock.YearDay + 1;
    const int flag = DaylightFlag(year, dayOfYear);

    // The loader keeps the row in range; guard anyway so no caller can index past the table.
    const int row = Settings.TimeZoneSelection >= 0 && Settings.TimeZoneSelection < ZoneCount
                        ? Settings.TimeZoneSelection
                        : DefaultZoneRow;
    UtOffsetHours = static_cast<double>(ZoneTable[row].HourOffset - flag);
}
