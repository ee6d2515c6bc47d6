#pragma once
#include <cmath>

namespace kestrane {

// An angle in degrees brought into [0, 360).
inline double WrapDegrees(double degrees) { return degrees - 360.0 * std::floor(degrees / 360.0); }

}  // namespace kestrane
