#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "mars_markings.h"

namespace kestrane {

// Darkness of the drawn map at a point, 0 (bright desert) to 1 (darkest sea).
double SurfaceDarkness(double westLongitude, double latitude);

// The classical albedo features an observer can aim at: the table of
// markings without its mountains.
std::span<const MarsFeature> ClassicalFeatures();

// The feature of that name, case and spacing of letters aside ("syrtis major").
std::optional<MarsFeature> FindFeature(std::string_view name);

// The feature nearest the point, if one lies within `withinDegrees` of arc:
// measured to its centre or to the middle of one of its drawn parts, so that
// a long marking is named all along it.
std::optional<MarsFeature> NearestFeature(double westLongitude, double latitude, double withinDegrees);

}  // namespace kestrane
