#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "civil_time.h"

namespace kestrane {

struct ZoneRow {
    std::string_view label;
    int hoursToUt;  // added to standard local time to get UT; positive west of Greenwich
};

// The zones offered in the settings: the program's own list of whole-hour
// zones, labels as it has always shown them. Files store the row number, so
// the order never changes.
inline constexpr std::array<ZoneRow, 25> ZoneTable = {{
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
    {"  8:00 AWT Australian Western Time", -8},
    {"  9:00 ACT Australian Central Time", -9},
    {" 10:00 AET Australian Eastern Time", -10},
    {" 11:00 A11 Australia/New Zealand", -11},
    {" 12:00 NZT New Zealand", -12},
}};
inline constexpr int DefaultZoneRow = 5;

// Which calendar decides when summer time is in force.
enum class DaylightRule { Manual, US, UK, Europe };

struct ZoneChoice {
    int row = DefaultZoneRow;  // out of range reads as the default row
    bool daylightSaving = true;
    DaylightRule rule = DaylightRule::US;
};

// The built-in summer-time calendar: first and last day (1 = 1 January) for
// each region and year, as the program has always shipped it. Every day is a
// Sunday, which the tests check. Its dates are kept as they are, also where
// they differ from the real rules (Europe's autumn of 1996 and 1997).
inline constexpr int DaylightFirstYear = 1993;
inline constexpr int DaylightLastYear = 1997;
struct DaylightPeriod {
    std::int16_t firstDay;
    std::int16_t lastDay;
};
inline constexpr std::array<std::array<DaylightPeriod, 5>, 3> DaylightCalendar = {{
    {{{94, 304}, {93, 303}, {92, 302}, {98, 301}, {96, 299}}},   // US
    {{{87, 297}, {86, 296}, {85, 295}, {84, 301}, {82, 299}}},   // UK
    {{{87, 269}, {86, 268}, {85, 267}, {84, 266}, {82, 271}}},   // Europe
}};

// The hours added to a local reading on `date` to get UT: the row's
// standard offset, an hour less while summer time is in force. The region
// rules use the built-in calendar for its years, the regions' real rules
// (see SummerTimeDays) for every other year.
double ComputeUtOffset(const ZoneChoice& choice, const CivilTime& date);

}  // namespace kestrane
