#pragma once
// The columns of tests/data/ephem_mars_physical.csv (XEphem's libastro with
// the rotation written apart; see tests/data/README.md), named as
// kestrane-cm --precise prints them, with the worst difference measured
// from 1900 to 2100. Both sides take VSOP87's Mars; the differences are
// libastro's own (its planets and the Sun's distance, and precession
// without nutation in its position angle).
#include <cmath>

struct PhysicalColumn {
    const char* name;
    bool isLongitude;  // compared round the circle
    double tolerance;  // measured worst, rounded up
};

// clang-format off
inline constexpr PhysicalColumn PhysicalColumns[] = {
    {"central_meridian",     true,  0.0004},   // 0.00038
    {"sub_earth_latitude",   false, 0.00025},  // 0.00020
    {"sub_solar_longitude",  true,  0.002},    // 0.0018
    {"sub_solar_latitude",   false, 0.0007},   // 0.00062
    {"solar_longitude",      true,  0.002},    // 0.0018
    {"phase_angle",          false, 0.002},    // 0.0018
    {"illuminated_fraction", false, 1.5e-5},   // 1.0e-5
    {"apparent_diameter",    false, 0.0005},   // 0.00045"
    {"distance_au",          false, 8e-5},     // 7.8e-5 au
    {"light_time_minutes",   false, 0.0007},   // 0.00065 (0.039 s)
    {"north_pole_angle",     true,  0.003},    // 0.0025
};
// clang-format on

inline double ColumnDifference(const PhysicalColumn& column, double got, double want) {
    return column.isLongitude ? std::remainder(got - want, 360.0) : got - want;
}
