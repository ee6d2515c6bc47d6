#pragma once
#include <cmath>

namespace kestrane {

// An angle in degrees brought into [0, 360).
inline double WrapDegrees(double degrees) {
    const double wrapped = degrees - 360.0 * std::floor(degrees / 360.0);
    return wrapped >= 360.0 ? 0.0 : wrapped;  // -1e-17 wraps to 360 in doubles
}

// The angle to print with `decimals` digits: one that would round to 360
// prints as 0, as the turning planet reads it.
inline double PrintableAngle(double degrees, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(degrees * scale) / scale >= 360.0 ? 0.0 : degrees;
}

}  // namespace kestrane
