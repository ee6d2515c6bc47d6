#pragma once
// Published physical ephemerides of Mars; tests/data/README.md gives each source.

namespace reference {

enum class Scale { UT, TT };

enum class Quantity {
    CentralMeridian,
    SubEarthLatitude,  // planetographic
    SubSolarLongitude,
    SubSolarLatitude,  // planetographic
    SolarLongitude,    // Ls
    PhaseAngle,
    ApparentDiameter,  // arcseconds
    Distance,          // au
};

struct PublishedValue {
    const char* source;
    Scale scale;
    int year, month, day, hour, minute;
    double second;
    Quantity quantity;
    double value;
};

inline constexpr const char* Horizons2010 = "JPL Horizons, 2010-05-01 00:00 UT";
inline constexpr const char* Almanac2003 = "Astronomical Almanac 2003";
// Horizons as tabled in A&A (2005); its time, 2003-06-14.604 UT, is rounded
// to 0.001 day, 14:29:45.6 +- 43 s.
inline constexpr const char* Horizons2003 = "JPL Horizons in A&A 2005, 2003-06-14.604 UT";

inline constexpr PublishedValue PublishedValues[] = {
    {Horizons2010, Scale::UT, 2010, 5, 1, 0, 0, 0, Quantity::CentralMeridian, 286.52},
    {Horizons2010, Scale::UT, 2010, 5, 1, 0, 0, 0, Quantity::SubEarthLatitude, 18.22},
    {Almanac2003, Scale::TT, 2003, 1, 1, 0, 0, 0, Quantity::CentralMeridian, 84.53},
    {Almanac2003, Scale::TT, 2002, 12, 28, 0, 0, 0, Quantity::CentralMeridian, 123.36},
    {Horizons2003, Scale::UT, 2003, 6, 14, 14, 29, 45.6, Quantity::CentralMeridian, 150.94},
    {Horizons2003, Scale::UT, 2003, 6, 14, 14, 29, 45.6, Quantity::SubEarthLatitude, -21.15},
    {Horizons2003, Scale::UT, 2003, 6, 14, 14, 29, 45.6, Quantity::SubSolarLongitude, 191.61},
    {Horizons2003, Scale::UT, 2003, 6, 14, 14, 29, 45.6, Quantity::SubSolarLatitude, -9.74},
    {Horizons2003, Scale::UT, 2003, 6, 14, 14, 29, 45.6, Quantity::SolarLongitude, 203.14},
    {Horizons2003, Scale::UT, 2003, 6, 14, 14, 29, 45.6, Quantity::PhaseAngle, 40.700},
    {Horizons2003, Scale::UT, 2003, 6, 14, 14, 29, 45.6, Quantity::ApparentDiameter, 14.16},
    {Horizons2003, Scale::UT, 2003, 6, 14, 14, 29, 45.6, Quantity::Distance, 0.662},
};

// The IAU 2015 rotation model of Mars at J2000 TT (Archinal et al. 2018), degrees.
inline constexpr double PoleRightAscensionAtJ2000 = 317.68085;
inline constexpr double PoleDeclinationAtJ2000 = 52.88644;
inline constexpr double PrimeMeridianAtJ2000 = 176.63206;

// TAI - UTC, seconds: USNO's tai-utc.dat, IERS Bulletin C.
struct LeapSecondValue {
    int year, month, day;
    double taiMinusUtc;
};
inline constexpr LeapSecondValue TaiMinusUtc[] = {
    {1960, 1, 1, 1.4178180 + (36934 - 37300) * 0.001296},  // 1960 rate: 1.4178180 s + (MJD - 37300) x 0.001296 s
    {1972, 1, 1, 10.0},
    {1999, 1, 1, 32.0},
    {2016, 12, 31, 36.0},
    {2017, 1, 1, 37.0},
};

}  // namespace reference
