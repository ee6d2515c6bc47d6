#pragma once
#include <cstdint>

struct ZoneRow {
    char Label[51];
    std::int16_t HourOffset;  // hours added to standard local time to get UT; positive west
};

inline constexpr int ZoneCount = 25;
inline constexpr int DefaultZoneRow = 5;
extern const ZoneRow ZoneTable[ZoneCount];

// Daylight-saving days (1 = 1 January) by region and year.
inline constexpr int DstRegionUS = 0;
inline constexpr int DstRegionUK = 1;
inline constexpr int DstRegionEurope = 2;
inline constexpr int DstFirstYear = 1993;
inline constexpr int DstLastYear = 1997;
inline constexpr int DstEntryCount = 15;
struct DstCalendarRecord {
    std::int16_t FirstDay[DstEntryCount];
    std::int16_t LastDay[DstEntryCount];
};
extern const DstCalendarRecord DstCalendar;

// Hours added to the local clock reading to obtain Universal Time.
extern double UtOffsetHours;

// Decides whether daylight-saving time is in force today and sets UtOffsetHours
// from the chosen zone. Outside the calendar's years a region mode falls back
// to manual mode, in memory only.
void ApplyTimeZone();
