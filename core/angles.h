#pragma once
#include <cmath>
#include <numbers>

namespace kestrane {

// The one conversion between degrees and radians. ERFA's own calls keep
// ERFA_DD2R and ERFA_DR2D, the library's constants for its arguments.
inline constexpr double RadiansPerDegree = std::numbers::pi / 180.0;
constexpr double Radians(double degrees) { return degrees * RadiansPerDegree; }
constexpr double Degrees(double radians) { return radians / RadiansPerDegree; }

// An angle in degrees brought into [0, 360).
inline double WrapDegrees(double degrees) {
    const double wrapped = degrees - 360.0 * std::floor(degrees / 360.0);
    return wrapped >= 360.0 ? 0.0 : wrapped;  // -1e-17 wraps to 360 in doubles
}

// An angle in degrees brought into [-180, 180], for a difference of longitudes.
inline double WrapSignedDegrees(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a > 180.0) a -= 360.0;
    if (a < -180.0) a += 360.0;
    return a;
}

// The angle to print with `decimals` digits: one that would round to 360
// prints as 0, as the turning planet reads it.
inline double PrintableAngle(double degrees, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(degrees * scale) / scale >= 360.0 ? 0.0 : degrees;
}

}  // namespace kestrane
