#include "mars_disc_painter.h"

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "mars_features.h"
#include "polar_caps.h"

namespace kestrane {
namespace {

constexpr int MapWidth = 360, MapHeight = 181;  // one sample a degree, latitude -90 to 90

// The hood is cloud, not frost: a dull grey-white veil, thickest over the
// pole, through which the ground and the cap still show. Its haze thickens
// over this many degrees poleward of its edge, up to HoodVeil at most.
constexpr double HoodSoftness = 8.0, HoodVeil = 0.6;
constexpr double HoodRed = 196, HoodGreen = 198, HoodBlue = 204;
constexpr double CapRed = 245, CapGreen = 240, CapBlue = 235;

// The face the observation turns to us, as the projection takes it.
PlanetFace FaceOf(const MarsObservation& o) {
    return {o.centralMeridian, o.subEarthLatitude, o.northPolePositionAngle};
}

}  // namespace

MarsDiscPainter::MarsDiscPainter() : map_(MapWidth * MapHeight) {
    for (int row = 0; row < MapHeight; ++row)
        for (int col = 0; col < MapWidth; ++col)
            map_[row * MapWidth + col] = static_cast<float>(SurfaceDarkness(col, row - 90.0));
}

double MarsDiscPainter::darkness(double westLongitude, double latitude) const {
    const double x = WrapDegrees(westLongitude);
    const double y = std::clamp(latitude + 90.0, 0.0, 180.0);
    const int x0 = static_cast<int>(x) % MapWidth, y0 = std::min(static_cast<int>(y), MapHeight - 2);
    const int x1 = (x0 + 1) % MapWidth;
    const double fx = x - std::floor(x), fy = y - y0;
    const auto at = [&](int c, int r) { return static_cast<double>(map_[r * MapWidth + c]); };
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y0 + 1) * (1 - fx) + at(x1, y0 + 1) * fx) * fy;
}

std::optional<AreographicPoint> MarsDiscPainter::pointAt(QPointF unit, const MarsObservation& o,
                                                         DiscOrientation orientation) {
    return SurfaceProjection(FaceOf(o), orientation).pointAt({unit.x() * 2.0 - 1.0, 1.0 - unit.y() * 2.0});
}

QImage MarsDiscPainter::render(int side, const MarsObservation& o, DiscOrientation orientation) const {
    side = std::clamp(side, 1, 4096);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const SurfaceProjection projection(FaceOf(o), orientation);
    // The Sun's height over a point is the dot product of the two normals;
    // the Sun's longitude is counted, like the point's, from the C.M.
    const double sunLat = o.subSolarLatitude * RadiansPerDegree, sunFromCm = (o.centralMeridian - o.subSolarLongitude) * RadiansPerDegree;
    const double sunSin = std::sin(sunLat), sunCosCos = std::cos(sunLat) * std::cos(sunFromCm),
                 sunCosSin = std::cos(sunLat) * std::sin(sunFromCm);
    const PolarCaps caps = PolarCapsAt(o.solarLongitude);
    // Several samples along each edge pixel keep the limb smooth.
    constexpr int Samples = 2;
    for (int row = 0; row < side; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < side; ++col) {
            double r = 0, g = 0, b = 0;
            int hits = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const double x = (col + (sx + 0.5) / Samples) / side, y = (row + (sy + 0.5) / Samples) / side;
                    const auto normal = projection.normalAt({x * 2.0 - 1.0, 1.0 - y * 2.0});
                    if (!normal) continue;
                    ++hits;
                    const AreographicPoint point = projection.areographic(*normal);
                    // The night side is dark.
                    const double sun = normal->sinLatitude * sunSin + normal->towardCm * sunCosCos + normal->eastOfCm * sunCosSin;
                    const double light = std::clamp(sun * 6.0 + 0.15, 0.0, 1.0) * (0.55 + 0.45 * std::sqrt(std::max(sun, 0.0)));
                    double pr, pg, pb;
                    if (point.latitude >= caps.northCapEdge || point.latitude <= caps.southCapEdge) {
                        pr = CapRed, pg = CapGreen, pb = CapBlue;
                    } else {
                        const GroundColour ground = GroundAt(darkness(point.westLongitude, point.latitude));
                        pr = ground.red, pg = ground.green, pb = ground.blue;
                    }
                    if (point.latitude > caps.northHoodEdge) {
                        const double haze = HoodVeil * caps.northHoodDensity *
                                            std::min(1.0, (point.latitude - caps.northHoodEdge) / HoodSoftness);
                        pr += (HoodRed - pr) * haze, pg += (HoodGreen - pg) * haze, pb += (HoodBlue - pb) * haze;
                    }
                    const double shade = 0.06 + 0.94 * light;
                    r += pr * shade, g += pg * shade, b += pb * shade;
                }
            }
            if (hits == 0) continue;
            const double all = Samples * Samples;
            line[col] = qRgb(static_cast<int>(r / all), static_cast<int>(g / all), static_cast<int>(b / all));
        }
    }
    return image;
}

}  // namespace kestrane
