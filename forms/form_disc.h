#pragma once
#include "form_options.h"
#include "log_entry.h"
#include "page_canvas.h"

namespace kestrane {

// What the outline shows of the planet's face, degrees and a fraction.
struct DiscFace {
    double northPolePositionAngle = 0;  // P
    double defectPositionAngle = 0;     // Q
    double illuminatedFraction = 1;
};
DiscFace DiscFaceOf(const LogNumbers& numbers);

// The colour of the phase defect: light enough to draw over, and the one
// the tests look for.
inline constexpr QRgb DefectGrey = 0xffc8c8c8;

// The disc to draw on: its outline, the phase defect shaded at Q with its
// terminator, the sky's north and east marked outside the limb, and a tick
// inside it at Mars' north pole (P).
void PaintFormDisc(PageCanvas& canvas, double centreX, double centreY, double diameterMm, const DiscFace& face,
                   DiscOrientation orientation);

// "South up", "North up, mirrored", ...
QString OrientationText(DiscOrientation orientation);

}  // namespace kestrane
