#include "mars_disc.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "mars_features.h"
#include "surface_projection.h"

namespace icongen {

using kestrane::AreographicPoint;
using kestrane::DiscOrientation;
using kestrane::DiscPoint;
using kestrane::Markings;
using kestrane::MarsFeature;
using kestrane::SurfaceDarkness;
using kestrane::SurfaceProjection;

namespace {

// Sub-Earth latitude: enough tilt to show the north cap as a patch rather
// than a line on the limb.
constexpr double kSubEarthLatitude = 10.0;
constexpr double kCapEdgeLatitude = 63.0;
constexpr int kSamples = 4;  // per pixel and axis

// The icons' face: south up as in the eyepiece, unmirrored, the north pole
// straight down. A square's x runs right and its y down; the disc's y runs up.
SurfaceProjection ProjectionAt(double centralMeridian) {
  return SurfaceProjection({centralMeridian, kSubEarthLatitude, 0.0}, DiscOrientation{});
}

DiscPoint OnDisc(double x, double y) {
  return {(x - kDiscCentre) / kDiscRadius, -((y - kDiscCentre) / kDiscRadius)};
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
  const SurfaceProjection projection = ProjectionAt(centralMeridian);
  std::array<std::array<bool, kIconSize>, kIconSize> cap{}, dark{};
  for (int py = 0; py < kIconSize; ++py) {
    for (int px = 0; px < kIconSize; ++px) {
      if (!InsideDisc(px, py)) continue;
      double darkness = 0.0;
      int capHits = 0;
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const auto normal =
              projection.normalAt(OnDisc(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples));
          if (!normal) continue;
          ++hits;
          const AreographicPoint p = projection.areographic(*normal);
          if (p.latitude >= kCapEdgeLatitude) ++capHits;
          darkness += SurfaceDarkness(p.westLongitude, p.latitude) * LimbFade(normal->depth);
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
    const auto p = projection.place({spot.westLongitude, spot.latitude});
    if (!p || p->depth < 0.35) continue;
    const int px = static_cast<int>(std::floor(kDiscCentre + p->at.x * kDiscRadius));
    const int py = static_cast<int>(std::floor(kDiscCentre - p->at.y * kDiscRadius));
    if (!InsideDisc(px, py) || OnRim(px, py) || image.colour[py][px] == kWhite) continue;
    image.Set(px, py, kLightGrey);
  }
  return image;
}

}  // namespace icongen
