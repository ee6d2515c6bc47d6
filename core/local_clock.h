#pragma once
#include <cstdint>

// One reading of the local wall clock, in the C library's broken-down form.
struct LocalClockRecord {
    std::int64_t SampleTime = 0;  // calendar time in seconds
    int Year = 0;                 // years since 1900
    int Month = 0;                // 0-11
    int Day = 0;                  // 1-31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Weekday = 0;              // 0 = Sunday
    int YearDay = 0;              // 0-based
};

// The latest sample, written by the update cycle and by FillCalendarFields.
extern LocalClockRecord LocalClock;
