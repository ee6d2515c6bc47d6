#pragma once
#include <vector>

#include "surface_projection.h"

namespace kestrane {

// Where a position angle on the sky (degrees from the celestial north
// through the east) points on the disc as it is turned, as a unit vector in
// the disc's frame (x to the right, y up). The sky's east lies left of its
// north as the naked eye sees it; south up turns that round, and a mirror
// swaps left and right: the same turns as the Mars Now disc's.
DiscPoint DirectionOnDisc(double positionAngle, DiscOrientation orientation);

// The unlit part of the disc of radius 1: the limb on the side of the
// defect's position angle Q, closed by the terminator, an ellipse whose
// half-width along Q is 2k - 1 for an illuminated fraction k (the cosine of
// the phase angle). A closed polygon of 2 * steps points; empty for a
// fully lit disc.
std::vector<DiscPoint> PhaseDefectOutline(double defectPositionAngle, double illuminatedFraction,
                                          DiscOrientation orientation, int steps = 90);

}  // namespace kestrane
