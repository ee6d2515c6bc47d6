#pragma once
#include <cstdint>
#include <optional>

namespace kestrane {

// One reading of the wall clock in the user's zone, proleptic Gregorian.
struct CivilTime {
    int year = 2000;
    int month = 1;  // 1-12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 6;    // 0 = Sunday
    int dayOfYear = 1;  // 1 = 1 January
    // Seconds east of UTC, when the clock knows it (the computer's clock does).
    std::optional<int> utcOffsetSeconds;

    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

bool IsValidCivilTime(int year, int month, int day, int hour, int minute, int second);

// The reading with its weekday and day of year; the fields must be valid.
CivilTime MakeCivilTime(int year, int month, int day, int hour, int minute, int second);

// Seconds of the wall clock since 1970-01-01 00:00:00 and back, counted as if
// the reading were UTC: only differences between readings matter here.
std::int64_t WallClockSeconds(const CivilTime& time);
CivilTime CivilTimeFromWallClockSeconds(std::int64_t seconds);

// The one way the program learns the time, so that tests and kestrane-cm can
// stand in for the computer's clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual CivilTime Now() const = 0;
};

// A clock that reads what it was set to, until it is set or moved again.
class FixedClock final : public Clock {
public:
    explicit FixedClock(const CivilTime& time) : time_(time) {}
    void Set(const CivilTime& time) { time_ = time; }
    void Advance(std::int64_t seconds) { time_ = CivilTimeFromWallClockSeconds(WallClockSeconds(time_) + seconds); }
    CivilTime Now() const override { return time_; }

private:
    CivilTime time_;
};

}  // namespace kestrane
