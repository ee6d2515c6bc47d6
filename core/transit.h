#pragma once
#include <optional>

namespace kestrane {

// The rate the transit countdown assumes for the central meridian: Mars'
// sidereal rotation, rounded as the countdown has always had it. The true
// rate strays from it by up to about 0.4 degrees a day as the Earth and Mars
// move, far more than the rounding, so the ephemeris keeps its own more
// precise rotation rate and the countdown keeps this one.
inline constexpr double MeridianDegreesPerDay = 350.89196;

// Whole minutes until the prime meridian faces the Earth (0 to 1477), or
// none for a value that is not an angle from 0 to 360.
std::optional<int> MinutesToTransit(double degreesToTransit);

// The next transit as the caption's codes show it.
struct TransitReading {
    int intervalMinutes = 0;  // from the clock reading to the transit
    int clockMinutes = 0;     // local clock time of the transit, minutes after midnight
    bool beforeMidnight = false;
};

TransitReading ReadTransit(std::optional<int> minutesToTransit, int hour, int minute);

}  // namespace kestrane
