#pragma once
#include <optional>

namespace kestrane {

// How the disc is turned on the screen: south up as in the eyepiece (a
// telescope turns the sky over), or north up; and mirrored, as a star
// diagonal shows it.
struct DiscOrientation {
    bool northUp = false;
    bool mirrored = false;
};

// A point of the surface, degrees: west longitude, planetographic latitude
// taken as on a sphere.
struct AreographicPoint {
    double westLongitude = 0;
    double latitude = 0;
};

// The face Mars turns to the Earth, degrees: the central meridian, the
// sub-Earth latitude, and the position angle of the north pole, counted
// from the sky's north through its east.
struct PlanetFace {
    double centralMeridian = 0;
    double subEarthLatitude = 0;
    double northPolePositionAngle = 0;
};

// A point of the disc as the screen shows it: x to the right, y up, the
// disc of radius 1 about the origin.
struct DiscPoint {
    double x = 0;
    double y = 0;
};

// The surface under a point of the disc, as the unit normal there in the
// frame of the central meridian: the sine of the latitude, the parts toward
// the C.M. and east of it, and the depth toward the Earth (1 at the centre of
// the disc, 0 on the limb). A painter lights a point with these directly,
// without turning them back into angles.
struct SurfaceNormal {
    double sinLatitude = 0;
    double towardCm = 0;
    double eastOfCm = 0;
    double depth = 0;
};

// Where a point of the surface lands on the disc, and its depth.
struct DiscPlace {
    DiscPoint at;
    double depth = 0;
};

// The orthographic view of Mars from the Earth, from the disc to the surface
// and back, its trigonometry worked once for a face and an orientation. The
// planet's frame: seen from outside with its north up, east lies to the
// right and west longitudes grow to the left; the sky turns it by P, and the
// orientation turns the sky over and mirrors it.
class SurfaceProjection {
public:
    SurfaceProjection(const PlanetFace& face, DiscOrientation orientation);

    // The surface under a point of the disc; none off the disc.
    std::optional<SurfaceNormal> normalAt(DiscPoint point) const;
    // The normal as west longitude [0, 360) and latitude.
    AreographicPoint areographic(const SurfaceNormal& normal) const;
    std::optional<AreographicPoint> pointAt(DiscPoint point) const;

    // Where a point of the surface lands; none on the far side of the planet.
    std::optional<DiscPlace> place(AreographicPoint point) const;

private:
    DiscOrientation orientation_;
    double centralMeridian_;
    double cosP_, sinP_, cosDe_, sinDe_;
};

}  // namespace kestrane
