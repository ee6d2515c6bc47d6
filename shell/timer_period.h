#pragma once
#include <cstdint>

// The timer carries its period in 16 bits of milliseconds, so a period runs
// from 1 to 65 seconds. An interval outside that (only a hand-edited
// KESTRANE.INI holds one) takes the nearest period the timer can carry.
inline constexpr int ShortestTimerSeconds = 1;
inline constexpr int LongestTimerSeconds = 65;

constexpr std::uint16_t TimerPeriodMs(int seconds) {
    const int clamped = seconds < ShortestTimerSeconds  ? ShortestTimerSeconds
                        : seconds > LongestTimerSeconds ? LongestTimerSeconds
                                                        : seconds;
    return static_cast<std::uint16_t>(clamped * 1000);
}
