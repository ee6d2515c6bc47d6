#pragma once
#include <string_view>

#include "log_entry.h"
#include "page_canvas.h"
#include "surface_projection.h"

namespace kestrane {

// The disc sizes the Mars sections draw on.
enum class DiscStandard { Alpo, Baa };

struct DiscStandardRow {
    DiscStandard standard;
    std::string_view name;
    double diameterMm;
    std::string_view source;
};

inline constexpr DiscStandardRow DiscStandards[] = {
    {DiscStandard::Alpo, "ALPO", 42.0, "the ALPO Mars Section's observing form: a 42 mm disc"},
    {DiscStandard::Baa, "BAA", 50.0, "the BAA Mars Section's drawing blank: a 50 mm disc"},
};

const DiscStandardRow& DiscStandardOf(DiscStandard standard);

// How a form draws its discs.
struct FormOptions {
    DiscStandard standard = DiscStandard::Alpo;
    DiscOrientation orientation;  // south up unless set otherwise, as Mars Now's disc
};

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

// How far the marks reach beyond the limb, mm: a disc needs this much room
// on every side.
inline constexpr double DiscMarksReach = 7.0;

// The disc to draw on: its outline, the phase defect shaded at Q with its
// terminator, the sky's north and east marked outside the limb, and a tick
// inside it at Mars' north pole (P).
void PaintFormDisc(PageCanvas& canvas, double centreX, double centreY, double diameterMm, const DiscFace& face,
                   DiscOrientation orientation);

// "South up", "North up, mirrored", ...
QString OrientationText(DiscOrientation orientation);

}  // namespace kestrane
