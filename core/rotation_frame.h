#pragma once
#include "fixed_text.h"

namespace kestrane {

// The sixteen pictures of the turning planet, one per 22.5 degrees.
inline constexpr int FrameCount = 16;

enum class RotationDirection { Normal, Reverse };

// The picture for a central meridian (real-time mode).
int RealTimeFrame(double centralMeridian, RotationDirection direction);

// The next picture of the animation modes.
int NextAnimationFrame(int frame, RotationDirection direction);

// "MARS01" ... "MARS16", the picture's resource name.
FixedText<7> FrameName(int frame);

}  // namespace kestrane
