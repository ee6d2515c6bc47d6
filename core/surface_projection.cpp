#include "surface_projection.h"

#include <algorithm>
#include <cmath>

#include "angles.h"

namespace kestrane {
namespace {

// From the screen's frame (x right, y up) to the sky's (x toward the sky's
// west, y north), and back: each step is its own inverse.
DiscPoint TurnedOver(DiscPoint p, DiscOrientation o) {
    if (o.mirrored) p.x = -p.x;
    if (!o.northUp) {
        p.x = -p.x;
        p.y = -p.y;
    }
    return p;
}

}  // namespace

SurfaceProjection::SurfaceProjection(const PlanetFace& face, DiscOrientation orientation)
    : orientation_(orientation),
      centralMeridian_(face.centralMeridian),
      cosP_(std::cos(Radians(face.northPolePositionAngle))),
      sinP_(std::sin(Radians(face.northPolePositionAngle))),
      cosDe_(std::cos(Radians(face.subEarthLatitude))),
      sinDe_(std::sin(Radians(face.subEarthLatitude))) {}

std::optional<SurfaceNormal> SurfaceProjection::normalAt(DiscPoint point) const {
    if (point.x * point.x + point.y * point.y > 1.0) return std::nullopt;
    const DiscPoint sky = TurnedOver(point, orientation_);
    // Sky to planet: turn back by P.
    const double u = sky.x * cosP_ + sky.y * sinP_;
    const double v = -sky.x * sinP_ + sky.y * cosP_;
    const double z = std::sqrt(std::max(0.0, 1.0 - (u * u + v * v)));
    return SurfaceNormal{v * cosDe_ + z * sinDe_, z * cosDe_ - v * sinDe_, u, z};
}

AreographicPoint SurfaceProjection::areographic(const SurfaceNormal& n) const {
    const double latitude = Degrees(std::asin(std::clamp(n.sinLatitude, -1.0, 1.0)));
    return {WrapDegrees(centralMeridian_ + Degrees(std::atan2(-n.eastOfCm, n.towardCm))), latitude};
}

std::optional<AreographicPoint> SurfaceProjection::pointAt(DiscPoint point) const {
    const auto normal = normalAt(point);
    if (!normal) return std::nullopt;
    return areographic(*normal);
}

std::optional<DiscPlace> SurfaceProjection::place(AreographicPoint point) const {
    const double westOfCm = Radians(point.westLongitude - centralMeridian_);
    const double latitude = Radians(point.latitude);
    const double toward = std::cos(latitude) * std::cos(westOfCm);
    const double u = -(std::cos(latitude) * std::sin(westOfCm));
    const double v = std::sin(latitude) * cosDe_ - toward * sinDe_;
    const double z = std::sin(latitude) * sinDe_ + toward * cosDe_;
    if (z <= 0.0) return std::nullopt;
    // Planet to sky: turn by P; then the sky onto the screen.
    const DiscPoint sky{u * cosP_ - v * sinP_, u * sinP_ + v * cosP_};
    return DiscPlace{TurnedOver(sky, orientation_), z};
}

}  // namespace kestrane
