#include "ephemeris.h"

#include <cmath>

#include "angles.h"

namespace kestrane {
namespace {

// Mean orbital elements referred to the ecliptic and equinox of J2000, with
// their rates per Julian century: Explanatory Supplement to the Astronomical
// Almanac (1992), table 5.8.1. Mean longitudes are written per day.
struct MeanElements {
    double inclination, inclinationRate;
    double eccentricity, eccentricityRate;
    double semiMajorAxis, semiMajorAxisRate;
    double node, nodeRate;
    double perihelion, perihelionRate;
    double meanLongitude, meanLongitudePerDay;
};
constexpr MeanElements Mars = {1.85061,   -0.007075,          0.09341233,  0.00011902,
                               1.52366231, -7.221e-05,        49.57854,    -0.2833861111111111,
                               336.04084, 0.43355,            355.45332,   0.524033};
constexpr MeanElements Earth = {0,          0,                  0.01671022, -3.804e-05,
                                1.00000011, -5e-08,             0,          0,
                                102.94719,  0.33285555555555557, 100.46435,  0.9856091};

// Mean obliquity of the ecliptic at J2000 (IAU 1976): 23 deg 26' 21.4".
constexpr double Obliquity = 23.43928;

// Rotation model of Mars, IAU 1991 (Davies et al., Celest. Mech. 53, 1992):
// north pole and prime meridian, T in Julian centuries and d in days from J2000.
constexpr double PoleRightAscension = 317.681, PoleRightAscensionRate = -0.108;
constexpr double PoleDeclination = 52.886, PoleDeclinationRate = -0.061;
constexpr double PrimeMeridianAtJ2000 = 176.868, RotationPerDay = 350.891983;

// A stored double close to, but not exactly, 360/pi: the first-order
// equation of the centre is 2e sin M, in degrees.
constexpr double EquationOfCentreFactor = 114.5915590261571;

// Degrees Mars turns while light crosses one astronomical unit
// (350.891983 deg/day times 499.004784 s).
constexpr double LightTimeRotation = 2.0265766478165;

}  // namespace

ClassicMeridian ComputeClassicMeridian(const JulianDaySteps& time) {
    const double d = time.daysSinceJ2000;
    const double T = time.centuriesSinceJ2000;
    const double rho = DegreesPerRadian;
    ClassicMeridian result;
    MeridianSteps& w = result.steps;

    const double i = Mars.inclination + Mars.inclinationRate * T;
    const double e = Mars.eccentricityRate * T + Mars.eccentricity;
    const double a = Mars.semiMajorAxis + Mars.semiMajorAxisRate * T;
    const double node = Mars.node + Mars.nodeRate * T;
    const double perihelion = Mars.perihelionRate * T + Mars.perihelion;
    const double L = Mars.meanLongitudePerDay * d + Mars.meanLongitude;

    w.meanAnomaly = WrapDegrees(L - perihelion);
    w.trueAnomaly = WrapDegrees(std::sin(w.meanAnomaly / rho) * (EquationOfCentreFactor * e) + w.meanAnomaly);
    const double l = w.trueAnomaly + perihelion;
    w.helioLongitude = l;
    const double r = ((1 - e * e) * a) / (std::cos(w.trueAnomaly / rho) * e + 1);
    w.radiusVector = r;

    // Heliocentric latitude; deliberately left in radians.
    const double argument = (l - node) / rho;
    double s = std::sin(argument) * std::sin(i / rho);
    const double psi = std::atan(s / std::sqrt(1 - s * s));
    w.helioLatitudeRadians = psi;

    double lp = std::atan((std::sin(argument) * std::cos(i / rho)) / std::cos(argument)) * rho + node;
    if (std::cos(argument) < 0) lp = 180 + lp;
    w.projectedLongitude = lp;
    const double rp = std::cos(psi) * r;
    w.projectedRadius = rp;

    const double eE = Earth.eccentricity + Earth.eccentricityRate * T;
    const double aE = Earth.semiMajorAxis + Earth.semiMajorAxisRate * T;
    const double perihelionE = Earth.perihelionRate * T + Earth.perihelion;
    const double LE = Earth.meanLongitudePerDay * d + Earth.meanLongitude;

    w.earthMeanAnomaly = WrapDegrees(LE - perihelionE);
    w.earthTrueAnomaly =
        WrapDegrees(std::sin(w.earthMeanAnomaly / rho) * (EquationOfCentreFactor * eE) + w.earthMeanAnomaly);
    const double Lh = w.earthTrueAnomaly + perihelionE;
    w.earthHelioLongitude = Lh;
    const double R = ((1 - eE * eE) * aE) / (std::cos(w.earthTrueAnomaly / rho) * eE + 1);
    w.earthRadiusVector = R;

    // Geocentric ecliptic coordinates; r' > R for Mars, so no quadrant test.
    const double elongation = (lp - Lh) / rho;
    const double lambda = std::atan((std::sin(elongation) * R) / (rp - std::cos(elongation) * R)) * rho + lp;
    w.geoLongitude = lambda;
    const double beta =
        std::atan((std::tan(psi) * rp * std::sin((lambda - lp) / rho)) / (std::sin(elongation) * R)) * rho;
    w.geoLatitude = beta;

    const double y =
        std::sin(lambda / rho) * std::cos(Obliquity / rho) - std::tan(beta / rho) * std::sin(Obliquity / rho);
    const double x = std::cos(lambda / rho);
    double alpha = std::atan(y / x) * rho;
    if (y * x < 0) alpha = 180 + alpha;
    if (y < 0) alpha = 180 + alpha;
    w.rightAscension = alpha;
    s = std::sin(beta / rho) * std::cos(Obliquity / rho) +
        std::cos(beta / rho) * std::sin(Obliquity / rho) * std::sin(lambda / rho);
    const double delta = std::atan(s / std::sqrt(1 - s * s)) * rho;
    w.declination = delta;

    // Earth-Mars distance from the unprojected orbit, for the light time.
    const double distance = std::sqrt((R * R + r * r) - (2.0 * R * r) * std::cos((l - Lh) / rho));
    w.distance = distance;

    const double poleRa = PoleRightAscension + PoleRightAscensionRate * T;
    const double poleDec = PoleDeclination + PoleDeclinationRate * T;
    w.primeMeridian = WrapDegrees(RotationPerDay * d + PrimeMeridianAtJ2000);
    const double wPrime = w.primeMeridian - LightTimeRotation * distance;
    w.lightTimePrimeMeridian = wPrime;

    const double sinDE = -std::sin(poleDec / rho) * std::sin(delta / rho) -
                         std::cos(poleDec / rho) * std::cos(delta / rho) * std::cos((poleRa - alpha) / rho);
    const double cosDE = std::sqrt(1 - sinDE * sinDE);
    w.subEarthLatitude = std::atan(sinDE / cosDE) * rho;

    const double S = (std::sin(poleDec / rho) * std::cos(delta / rho) * std::cos((poleRa - alpha) / rho) -
                      std::cos(poleDec / rho) * std::sin(delta / rho)) /
                     cosDE;
    const double C = std::cos(delta / rho) * std::sin((poleRa - alpha) / rho) / cosDE;
    w.projectionC = C;
    const double xi = std::atan(S / C) * rho;
    w.xi = xi;

    // W' - xi lies in (-360, 720), so one correction each way is enough.
    double cm = wPrime - xi;
    if (C < 0) cm = 180 + cm;
    if (cm > 360) cm = cm - 360;
    if (cm < 0) cm = cm + 360;

    result.centralMeridian = cm;
    result.degreesToTransit = 360 - cm;
    return result;
}

}  // namespace kestrane
