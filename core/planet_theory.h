#pragma once

#include "vector3.h"

namespace kestrane {

// A heliocentric position and velocity in the ICRF: au and au per day.
struct PlanetState {
    Vector3 position{};
    Vector3 velocity{};
};

// The theories behind every position the program uses, each at some tens of
// microseconds. The program reads them through planet_positions.h, whose
// tables reproduce them within metres at a fraction of the cost.
//
// Mars: the full VSOP87 theory (Bretagnon & Francou 1988) as libnova
// evaluates it, within 0.07" of JPL's DE405 from 1960 to 2060, where ERFA's
// eraPlan94 strays up to 13". Its velocity is left out (zero).
PlanetState MarsByVsop87(double ttJulianDay);

// The Earth (not the Earth-Moon barycentre): ERFA's eraEpv00, a fit to
// VSOP2000 and DE405 good to a few km.
PlanetState EarthByEpv00(double ttJulianDay);

}  // namespace kestrane
