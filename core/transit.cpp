#include "transit.h"

#include <cmath>

namespace kestrane {

std::optional<int> MinutesToTransit(double degreesToTransit) {
    if (!(degreesToTransit >= 0.0 && degreesToTransit <= 360.0)) return std::nullopt;
    const double hours = degreesToTransit / MeridianDegreesPerDay * 24.0;
    const int h = static_cast<int>(std::floor(hours));
    const int m = static_cast<int>(std::floor((hours - h) * 60.0));
    return h * 60 + m;
}

TransitReading ReadTransit(std::optional<int> minutesToTransit, int hour, int minute) {
    TransitReading reading;
    if (!minutesToTransit) return reading;
    const int now = hour * 60 + minute;
    reading.intervalMinutes = *minutesToTransit;
    reading.clockMinutes = now + *minutesToTransit;
    reading.beforeMidnight = reading.clockMinutes < 24 * 60;
    return reading;
}

}  // namespace kestrane
