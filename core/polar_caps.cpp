#include "polar_caps.h"

#include <cmath>
#include "angles.h"

namespace kestrane {
namespace {


// The south cap's spring retreat, measured with filar and reticle micrometers
// by ALPO observers in 1986: near-linear in time, 6.2 sols a degree, from
// about 60 S at Ls 185 to about 86 S at Ls 285 (Beish, Cralle and Parker,
// "Recessions of the south polar cap of Mars in 1986 and 1988", JALPO 34,
// 116-122, 1990). 86 S stays as the summer remnant.
constexpr double SouthSpringLs = 185, SouthSpringEdge = -60;
constexpr double SouthSummerLs = 285, SouthRemnantEdge = -86;
// The cap grows in the polar night under the south polar hood, out of sight
// from the Earth; we take it from the remnant at the southern autumn
// equinox to the edge it shows in spring by the winter solstice.
constexpr double SouthWinterLs = 90;

// The north cap's spring retreat from Viking, a straight line in Ls: edge =
// 57.7 + 0.216 Ls degrees (James, "Recession of Martian north polar cap:
// 1979-1980 Viking observations", Icarus 52, 565-569, 1982), until it meets
// the residual cap. That cap is about 1000 km across (Mars Global Surveyor),
// an edge 8.5 degrees of a 3390 km radius from the pole.
constexpr double NorthLineStart = 57.7, NorthLineSlope = 0.216;
constexpr double NorthRemnantEdge = 81.5;
// From late summer the north cap grows under the hood; we bridge it in a
// straight line back to where James' line starts at the spring equinox.
constexpr double NorthAutumnLs = 165;

// The north polar hood of autumn and winter reaches about 45 N: the Baum and
// Dollfus diagram near Ls 330-340 (Minami and Murakami, CMO #334, 2007),
// and a mean of 43 N in blue light at Ls 240-260 in 2003 (Schmude,
// "The north polar hood during northern autumn", Georgia Journal of Science
// 75(1), 2017). It forms as the cap does, around Ls 165, and breaks up
// around the spring equinox; we fade it in over Ls 165-195 and out over Ls
// 345-15, so its thickest haze spans the two seasons.
constexpr double HoodEdge = 45;
constexpr double HoodFormsLs = 165, HoodFormedLs = 195, HoodThinsLs = 345, HoodGoneLs = 375;

// Mars' orbit for the time between two seasons: eccentricity and the Ls of
// perihelion (Allison and McEwen, Planet. Space Sci. 48, 215-235, 2000).
constexpr double Eccentricity = 0.0934, PerihelionLs = 251.0;

double Between(double from, double to, double fraction) { return from + (to - from) * fraction; }

// The mean anomaly at Ls, radians, from the true anomaly through Kepler's
// equation: it grows evenly with time, as sols do. For Ls less than 180
// degrees from perihelion, as the whole of the south's spring retreat is.
double MeanAnomaly(double ls) {
    const double trueAnomaly = (ls - PerihelionLs) * RadiansPerDegree;
    const double eccentric =
        2.0 * std::atan(std::sqrt((1 - Eccentricity) / (1 + Eccentricity)) * std::tan(trueAnomaly / 2.0));
    return eccentric - Eccentricity * std::sin(eccentric);
}

double SouthCapEdge(double ls) {
    if (ls < SouthWinterLs) return Between(SouthRemnantEdge, SouthSpringEdge, ls / SouthWinterLs);
    if (ls < SouthSpringLs) return SouthSpringEdge;
    if (ls < SouthSummerLs) {
        const double start = MeanAnomaly(SouthSpringLs);
        const double fraction = (MeanAnomaly(ls) - start) / (MeanAnomaly(SouthSummerLs) - start);
        return Between(SouthSpringEdge, SouthRemnantEdge, fraction);
    }
    return SouthRemnantEdge;
}

double NorthCapEdge(double ls) {
    if (ls >= NorthAutumnLs) return Between(NorthRemnantEdge, NorthLineStart, (ls - NorthAutumnLs) / (360.0 - NorthAutumnLs));
    return std::fmin(NorthLineStart + NorthLineSlope * ls, NorthRemnantEdge);
}

double HoodDensity(double ls) {
    if (ls < HoodGoneLs - 360.0) ls += 360.0;  // the spring's fading belongs to the winter before
    if (ls <= HoodFormsLs || ls >= HoodGoneLs) return 0;
    if (ls < HoodFormedLs) return (ls - HoodFormsLs) / (HoodFormedLs - HoodFormsLs);
    if (ls > HoodThinsLs) return (HoodGoneLs - ls) / (HoodGoneLs - HoodThinsLs);
    return 1;
}

}  // namespace

PolarCaps PolarCapsAt(double solarLongitude) {
    const double ls = WrapDegrees(solarLongitude);
    PolarCaps caps;
    caps.northCapEdge = NorthCapEdge(ls);
    caps.southCapEdge = SouthCapEdge(ls);
    caps.northHoodDensity = HoodDensity(ls);
    caps.northHoodEdge = caps.northHoodDensity > 0 ? HoodEdge : 90.0;
    return caps;
}

}  // namespace kestrane
