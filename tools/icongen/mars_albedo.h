#pragma once

#include <span>

namespace icongen {

// A classical albedo region, roughly an ellipse on the map. Longitudes are
// areographic west longitudes, as on the old telescopic charts.
struct AlbedoRegion {
  const char* name;
  double westLongitude;
  double latitude;
  double halfWidth;   // degrees of longitude
  double halfHeight;  // degrees of latitude
  double tilt;        // degrees, turns the ellipse from east-west toward north
  double darkness;    // 0..1 dark region, negative for a bright desert
};

// A small spot drawn as a grey speck: cloud-capped volcanoes and frosty basins.
struct AlbedoSpot {
  const char* name;
  double westLongitude;
  double latitude;
};

std::span<const AlbedoSpot> GreySpots();

// Darkness of the surface at a point, 0 (bright desert) to 1 (darkest sea).
double SurfaceDarkness(double westLongitude, double latitude);

}  // namespace icongen
