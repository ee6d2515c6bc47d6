#pragma once
#include <QImage>
#include <QPointF>

#include <optional>
#include <vector>

#include "mars_observation.h"
#include "surface_projection.h"

namespace kestrane {

// The ground's colour where the map has `darkness` (0 to 1): the deserts'
// ochre, darkening to the seas' brown. The disc and the strip map both
// paint with it.
struct GroundColour {
    double red, green, blue;
};
constexpr GroundColour GroundAt(double darkness) {
    return {222 - 120 * darkness, 122 - 60 * darkness, 58 - 18 * darkness};
}

// Mars as the telescope shows it: the map of classical markings at the
// central meridian and sub-Earth latitude, the night side where the Sun's
// sub-point puts it, the north pole at its position angle P.
class MarsDiscPainter {
public:
    MarsDiscPainter();

    // The disc filling the square of `side` device pixels, on black.
    QImage render(int side, const MarsObservation& o, DiscOrientation orientation) const;

    // Where a point of the square (0..1 across and down) lies on the planet,
    // if on the disc and facing us.
    static std::optional<AreographicPoint> pointAt(QPointF unit, const MarsObservation& o,
                                                   DiscOrientation orientation);

private:
    double darkness(double westLongitude, double latitude) const;

    // The drawn map sampled once per degree, so a large disc paints in milliseconds.
    std::vector<float> map_;
};

}  // namespace kestrane
