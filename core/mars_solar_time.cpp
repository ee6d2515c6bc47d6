#include "mars_solar_time.h"

#include <cmath>
#include <numbers>

#include "angles.h"

namespace kestrane {
namespace {

double SinDegrees(double degrees) { return std::sin(Radians(degrees)); }
double CosDegrees(double degrees) { return std::cos(Radians(degrees)); }

// The planetary perturbations of step B-3: amplitude (degrees), period
// (Julian years) and phase (degrees), from the Mars24 algorithm page.
struct Perturbation {
    double amplitude, period, phase;
};
constexpr Perturbation Perturbations[] = {
    {0.0071, 2.2353, 49.409}, {0.0057, 2.7543, 168.173}, {0.0039, 1.1177, 191.837},
    {0.0037, 15.7866, 21.736}, {0.0021, 2.1354, 15.704}, {0.0020, 2.4694, 95.528},
    {0.0018, 32.8493, 49.095},
};

// The Mars24 page's constants: the J2000 epoch, the mean motions, the
// length of the sol in days and the Mars Sol Date at 2000-01-06 00:00 TT.
constexpr double J2000 = 2451545.0;
constexpr double SolInDays = 1.0274912517;

}  // namespace

MarsSolarTime MarsSolarTimeAt(const TerrestrialTime& t) {
    const double days = (t.jd1 - J2000) + t.jd2;  // delta t J2000, TT
    MarsSolarTime m;
    const double meanAnomaly = 19.3871 + 0.52402073 * days;
    m.meanAnomaly = WrapDegrees(meanAnomaly);
    m.fictitiousMeanSun = WrapDegrees(270.3871 + 0.524038496 * days);
    for (const Perturbation& p : Perturbations)
        m.perturbers += p.amplitude * CosDegrees(0.985626 * days / p.period + p.phase);
    const double M = m.meanAnomaly;
    m.equationOfCenter = (10.691 + 3.0e-7 * days) * SinDegrees(M) + 0.623 * SinDegrees(2 * M) +
                         0.050 * SinDegrees(3 * M) + 0.005 * SinDegrees(4 * M) + 0.0005 * SinDegrees(5 * M) +
                         m.perturbers;
    m.solarLongitude = WrapDegrees(m.fictitiousMeanSun + m.equationOfCenter);
    const double ls = m.solarLongitude;
    m.equationOfTime = 2.861 * SinDegrees(2 * ls) - 0.071 * SinDegrees(4 * ls) + 0.002 * SinDegrees(6 * ls) -
                       m.equationOfCenter;
    // The sol count reaches 5e4: its fraction keeps ten digits, a
    // hundredth of a second.
    const double marsSolDate = (days - 4.5) / SolInDays + 44796.0 - 0.0009626;
    m.meanSolarTime = 24.0 * (marsSolDate - std::floor(marsSolDate));
    return m;
}

double LocalTrueSolarTime(const MarsSolarTime& time, double westLongitude) {
    // Through degrees, whose wrap never gives the full turn back.
    return WrapDegrees(15.0 * time.meanSolarTime - westLongitude + time.equationOfTime) / 15.0;
}

}  // namespace kestrane
