#include "disc_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "angles.h"

namespace kestrane {

DiscPoint DirectionOnDisc(double positionAngle, DiscOrientation orientation) {
    // On the sky, with north up: x toward the west, y north.
    const double a = Radians(positionAngle);
    DiscPoint p{-std::sin(a), std::cos(a)};
    if (orientation.mirrored) p.x = -p.x;
    if (!orientation.northUp) p = {-p.x, -p.y};
    return p;
}

std::vector<DiscPoint> PhaseDefectOutline(double defectPositionAngle, double illuminatedFraction,
                                          DiscOrientation orientation, int steps) {
    const double k = std::clamp(illuminatedFraction, 0.0, 1.0);
    if (k >= 1.0 || steps < 2) return {};
    const DiscPoint q = DirectionOnDisc(defectPositionAngle, orientation);
    const DiscPoint across{-q.y, q.x};
    const double terminator = 2.0 * k - 1.0;
    std::vector<DiscPoint> outline;
    outline.reserve(2 * steps);
    // Out along the limb from one horn to the other, back along the terminator.
    for (int i = 0; i < steps; ++i) {
        const double phi = std::numbers::pi * (-0.5 + static_cast<double>(i) / (steps - 1));
        outline.push_back({std::cos(phi) * q.x + std::sin(phi) * across.x, std::cos(phi) * q.y + std::sin(phi) * across.y});
    }
    for (int i = 0; i < steps; ++i) {
        const double phi = std::numbers::pi * (0.5 - static_cast<double>(i) / (steps - 1));
        const double along = terminator * std::cos(phi);
        outline.push_back({along * q.x + std::sin(phi) * across.x, along * q.y + std::sin(phi) * across.y});
    }
    return outline;
}

}  // namespace kestrane
