#include "ephemeris.h"

#include <cmath>

#include "julian_day.h"

EphemerisStateRecord EphemerisState;
EphemerisWorkingRecord EphemerisWorking;

namespace {

double Normalize(double degrees) { return degrees - std::floor(degrees / 360.0) * 360.0; }

// A stored double close to, but not exactly, 360/pi: the first-order
// equation of the centre is 2e sin M, in degrees.
constexpr double EquationOfCentreFactor = 114.5915590261571;

// Degrees of Mars' rotation per astronomical unit of light time.
constexpr double LightTimeRotation = 2.0265766478165;

}  // namespace

void ComputeCentralMeridian() {
    const double d = TimeBase.DaysSinceJ2000;
    const double T = TimeBase.CenturiesSinceJ2000;
    const double rho = TimeBase.DegreesPerRadian;
    EphemerisWorkingRecord& w = EphemerisWorking;

    // Mean elements of Mars.
    const double i = 1.85061 - 0.007075 * T;
    const double e = 0.00011902 * T + 0.09341233;
    const double a = 1.52366231 - 7.221e-05 * T;
    const double node = 49.57854 - 0.2833861111111111 * T;
    const double perihelion = 0.43355 * T + 336.04084;
    const double L = 0.524033 * d + 355.45332;

    w.MeanAnomaly = Normalize(L - perihelion);
    w.TrueAnomaly = Normalize(std::sin(w.MeanAnomaly / rho) * (EquationOfCentreFactor * e) + w.MeanAnomaly);
    const double l = w.TrueAnomaly + perihelion;
    w.HelioLongitude = l;
    const double r = ((1 - e * e) * a) / (std::cos(w.TrueAnomaly / rho) * e + 1);
    w.RadiusVector = r;

    // Heliocentric latitude; deliberately left in radians.
    const double argument = (l - node) / rho;
    double s = std::sin(argument) * std::sin(i / rho);
    const double psi = std::atan(s / std::sqrt(1 - s * s));
    w.HelioLatitudeRadians = psi;

    double lp = std::atan((std::sin(argument) * std::cos(i / rho)) / std::cos(argument)) * rho + node;
    if (std::cos(argument) < 0) lp = 180 + lp;
    w.ProjectedLongitude = lp;
    const double rp = std::cos(psi) * r;
    w.ProjectedRadius = rp;

    // Mean elements of the Earth.
    const double eE = 0.01671022 - 3.804e-05 * T;
    const double aE = 1.00000011 - 5e-08 * T;
    const double perihelionE = 0.33285555555555557 * T + 102.94719;
    const double LE = 0.9856091 * d + 100.46435;
    const double obliquity = 23.43928;

    w.EarthMeanAnomaly = Normalize(LE - perihelionE);
    w.EarthTrueAnomaly =
        Normalize(std::sin(w.EarthMeanAnomaly / rho) * (EquationOfCentreFactor * eE) + w.EarthMeanAnomaly);
    const double Lh = w.EarthTrueAnomaly + perihelionE;
    w.EarthHelioLongitude = Lh;
    const double R = ((1 - eE * eE) * aE) / (std::cos(w.EarthTrueAnomaly / rho) * eE + 1);
    w.EarthRadiusVector = R;

    // Geocentric ecliptic coordinates; r' > R for Mars, so no quadrant test.
    const double elongation = (lp - Lh) / rho;
    const double lambda = std::atan((std::sin(elongation) * R) / (rp - std::cos(elongation) * R)) * rho + lp;
    w.GeoLongitude = lambda;
    const double beta =
        std::atan((std::tan(psi) * rp * std::sin((lambda - lp) / rho)) / (std::sin(elongation) * R)) * rho;
    w.GeoLatitude = beta;

    // Equatorial coordinates.
    const double y = std::sin(lambda / rho) * std::cos(obliquity / rho) -
                     std::tan(beta / rho) * std::sin(obliquity / rho);
    const double x = std::cos(lambda / rho);
    double alpha = std::atan(y / x) * rho;
    if (y * x < 0) alpha = 180 + alpha;
    if (y < 0) alpha = 180 + alpha;
    w.RightAscension = alpha;
    s = std::sin(beta / rho) * std::cos(obliquity / rho) +
        std::cos(beta / rho) * std::sin(obliquity / rho) * std::sin(lambda / rho);
    const double delta = std::atan(s / std::sqrt(1 - s * s)) * rho;
    w.Declination = delta;

    // Earth-Mars distance from the unprojected orbit, for the light time.
    const double distance = std::sqrt((R * R + r * r) - (2.0 * R * r) * std::cos((l - Lh) / rho));
    w.Distance = distance;

    // Rotation model of Mars.
    const double poleRa = 317.681 - 0.108 * T;
    const double poleDec = 52.886 - 0.061 * T;
    w.PrimeMeridian = Normalize(350.891983 * d + 176.868);
    const double wPrime = w.PrimeMeridian - LightTimeRotation * distance;
    w.LightTimePrimeMeridian = wPrime;

    const double sinDE = -std::sin(poleDec / rho) * std::sin(delta / rho) -
                         std::cos(poleDec / rho) * std::cos(delta / rho) * std::cos((poleRa - alpha) / rho);
    const double cosDE = std::sqrt(1 - sinDE * sinDE);
    w.SubEarthLatitude = std::atan(sinDE / cosDE) * rho;

    const double S = (std::sin(poleDec / rho) * std::cos(delta / rho) * std::cos((poleRa - alpha) / rho) -
                      std::cos(poleDec / rho) * std::sin(delta / rho)) /
                     cosDE;
    const double C = std::cos(delta / rho) * std::sin((poleRa - alpha) / rho) / cosDE;
    w.ProjectionC = C;
    const double xi = std::atan(S / C) * rho;
    w.Xi = xi;

    // W' - xi lies in (-360, 720), so one correction each way is enough.
    double cm = wPrime - xi;
    if (C < 0) cm = 180 + cm;
    if (cm > 360) cm = cm - 360;
    if (cm < 0) cm = cm + 360;

    EphemerisState.CentralMeridian = cm;
    EphemerisState.DegreesToTransit = 360 - cm;
}
