#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace kestrane {

// The classical markings of Mars, as data both the icon pictures and the
// Mars Now disc draw from. Longitudes are areographic west, latitudes in
// degrees, as on the telescopic charts.

// A marking of the drawn map, roughly an ellipse.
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

// Darkness of the drawn map at a point, 0 (bright desert) to 1 (darkest sea).
double SurfaceDarkness(double westLongitude, double latitude);

// A named feature an observer can aim at: the centre of a classical albedo
// feature, whole degrees. Source and method in mars_features.cpp.
struct MarsFeature {
    std::string_view name;
    double westLongitude;
    double latitude;
};

std::span<const MarsFeature> ClassicalFeatures();

// The feature of that name, case and spacing of letters aside ("syrtis major").
std::optional<MarsFeature> FindFeature(std::string_view name);

// The feature whose centre lies nearest the point, if one lies within
// `withinDegrees` of arc.
std::optional<MarsFeature> NearestFeature(double westLongitude, double latitude, double withinDegrees);

}  // namespace kestrane
