#include "mars_disc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "mars_features.h"

namespace icongen {

using kestrane::Markings;
using kestrane::MarsFeature;
using kestrane::SurfaceDarkness;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// Sub-Earth latitude: enough tilt to show the north cap as a patch rather
// than a line on the limb.
constexpr double kSubEarthLatitude = 10.0;
constexpr double kCapEdgeLatitude = 63.0;
constexpr int kSamples = 4;  // per pixel and axis

struct SurfacePoint {
  double westLongitude;
  double latitude;
  double depth;  // 1 at the centre of the disc, 0 on the limb
};

// Inverse orthographic projection of a point of the square. South is up, so
// screen y grows northward and the larger west longitudes lie to the right:
// raising the central meridian moves every marking to the left.
std::optional<SurfacePoint> PointAt(double x, double y, double centralMeridian) {
  const double u = (x - kDiscCentre) / kDiscRadius;
  const double v = (y - kDiscCentre) / kDiscRadius;
  const double rr = u * u + v * v;
  if (rr > 1.0) return std::nullopt;
  const double z = std::sqrt(1.0 - rr);
  const double cd = std::cos(kSubEarthLatitude * kDeg);
  const double sd = std::sin(kSubEarthLatitude * kDeg);
  const double sinLat = v * cd + z * sd;
  const double lat = std::asin(std::clamp(sinLat, -1.0, 1.0)) / kDeg;
  const double dl = std::atan2(u, z * cd - v * sd) / kDeg;
  return SurfacePoint{std::fmod(centralMeridian + dl + 720.0, 360.0), lat, z};
}

// Where a surface point lands in the square, if it faces us.
std::optional<SurfacePoint> Project(double westLongitude, double latitude,
                                    double centralMeridian, double& x, double& y) {
  const double cd = std::cos(kSubEarthLatitude * kDeg);
  const double sd = std::sin(kSubEarthLatitude * kDeg);
  const double dl = (westLongitude - centralMeridian) * kDeg;
  const double b = latitude * kDeg;
  const double u = std::cos(b) * std::sin(dl);
  const double n = std::cos(b) * std::cos(dl);
  const double v = std::sin(b) * cd - n * sd;
  const double z = std::sin(b) * sd + n * cd;
  if (z <= 0.0) return std::nullopt;
  x = kDiscCentre + u * kDiscRadius;
  y = kDiscCentre + v * kDiscRadius;
  return SurfacePoint{westLongitude, latitude, z};
}

bool InsideDisc(int px, int py) {
  const double dx = px + 0.5 - kDiscCentre;
  const double dy = py + 0.5 - kDiscCentre;
  return dx * dx + dy * dy <= kDiscRadius * kDiscRadius;
}

bool OnRim(int px, int py) {
  return InsideDisc(px, py) && !(InsideDisc(px - 1, py) && InsideDisc(px + 1, py) &&
                                 InsideDisc(px, py - 1) && InsideDisc(px, py + 1));
}

// Markings fade toward the limb, where the old observers saw them drown in haze.
double LimbFade(double depth) {
  const double t = std::clamp(depth / 0.35, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Darkness above which a pixel shows as a dark marking.
constexpr double kMarkingThreshold = 0.40;

// A lone dark pixel reads as noise, not as a sea: drop those with no dark
// 4-neighbour, and fill red pixels that are walled in by dark ones.
void Despeckle(std::array<std::array<bool, kIconSize>, kIconSize>& dark) {
  auto darkAt = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kIconSize && y < kIconSize && dark[y][x];
  };
  auto copy = dark;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const int n = darkAt(x - 1, y) + darkAt(x + 1, y) + darkAt(x, y - 1) + darkAt(x, y + 1);
      if (dark[y][x] && n == 0) copy[y][x] = false;
      if (!dark[y][x] && n >= 3) copy[y][x] = true;
    }
  }
  dark = copy;
}

}  // namespace

IconImage RenderMarsDisc(double centralMeridian) {
  IconImage image;
  std::array<std::array<bool, kIconSize>, kIconSize> cap{}, dark{};
  for (int py = 0; py < kIconSize; ++py) {
    for (int px = 0; px < kIconSize; ++px) {
      if (!InsideDisc(px, py)) continue;
      double darkness = 0.0;
      int capHits = 0;
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const auto p = PointAt(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples,
                                 centralMeridian);
          if (!p) continue;
          ++hits;
          if (p->latitude >= kCapEdgeLatitude) ++capHits;
          darkness += SurfaceDarkness(p->westLongitude, p->latitude) * LimbFade(p->depth);
        }
      }
      if (hits == 0) continue;
      cap[py][px] = 2 * capHits >= hits;
      dark[py][px] = darkness / hits > kMarkingThreshold && !OnRim(px, py);
    }
  }
  Despeckle(dark);
  for (int py = 0; py < kIconSize; ++py) {
    for (int px = 0; px < kIconSize; ++px) {
      if (!InsideDisc(px, py)) continue;
      std::uint8_t c = kBrightRed;
      if (cap[py][px])
        c = kWhite;
      else if (OnRim(px, py) || dark[py][px])
        c = kDarkRed;
      image.Set(px, py, c);
    }
  }
  for (const MarsFeature& spot : Markings()) {
    if (!spot.greySpeck) continue;
    double x = 0.0, y = 0.0;
    const auto p = Project(spot.westLongitude, spot.latitude, centralMeridian, x, y);
    if (!p || p->depth < 0.35) continue;
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    if (!InsideDisc(px, py) || OnRim(px, py) || image.colour[py][px] == kWhite) continue;
    image.Set(px, py, kLightGrey);
  }
  return image;
}

}  // namespace icongen
