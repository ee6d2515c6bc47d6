#pragma once

#include "icon_image.h"

namespace icongen {

// The disc: radius 15 pixels about the centre of the square, so one column and
// one row stay transparent on every side and the corners stay clear.
inline constexpr double kDiscRadius = 15.0;
inline constexpr double kDiscCentre = 16.0;

// The planet as a small telescope shows it: south up, the north pole tipped
// toward us so its cap sits at the bottom edge, the given central meridian
// (west longitude, degrees) facing us.
IconImage RenderMarsDisc(double centralMeridian);

}  // namespace icongen
