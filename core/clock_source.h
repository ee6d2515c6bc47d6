#pragma once
#include <cstdint>

#include "local_clock.h"

// The one clock the program samples. By default it is the computer's clock in
// the machine's local time; tests and kestrane-cm set it to any wall-clock
// reading instead, which is then taken as it stands (no zone normalisation).

LocalClockRecord SampleClock();

void UseSystemClock();

// Fixes the clock at a wall-clock reading (month 1-12). Returns false and
// changes nothing when the date or time does not exist.
bool SetWallClock(int year, int month, int day, int hour, int minute, int second);

// Moves a fixed clock on (or back) by whole seconds; no effect on the system clock.
void AdvanceWallClock(std::int64_t seconds);

// Broken-down fields of a proleptic Gregorian reading; weekday and day of year
// follow from the date. Exposed for the tool and the tests.
LocalClockRecord MakeWallClockReading(int year, int month, int day, int hour, int minute, int second);
bool IsValidWallClockReading(int year, int month, int day, int hour, int minute, int second);
