#include "refraction.h"

#include <cmath>

#include "angles.h"

namespace kestrane {
namespace {

// Saemundsson's formula, in arcminutes, with Meeus's offset of 0.0019279'
// that makes it vanish at the zenith (Astronomical Algorithms, ch. 16).
double Saemundsson(double altitude) {
    const double argument = altitude + 10.3 / (altitude + 5.11);
    return 1.02 / std::tan(Radians(argument)) + 0.0019279;
}

// Where the formula is left for the fade, and where the fade ends.
constexpr double LowestAltitude = -1.0;
constexpr double FadedAt = -5.0;

}  // namespace

double StandardRefraction(double trueAltitude) {
    if (!(trueAltitude > FadedAt)) return 0.0;  // NaN too
    if (trueAltitude >= 90.0) return 0.0;
    if (trueAltitude >= LowestAltitude) return Saemundsson(trueAltitude) / 60.0;
    const double share = (trueAltitude - FadedAt) / (LowestAltitude - FadedAt);
    return share * Saemundsson(LowestAltitude) / 60.0;
}

double ApparentAltitude(double trueAltitude) { return trueAltitude + StandardRefraction(trueAltitude); }

}  // namespace kestrane
