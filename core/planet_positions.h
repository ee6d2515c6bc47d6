#pragma once

#include "planet_theory.h"
#include "time_scale.h"

namespace kestrane {

// Mars and the Earth from the Sun, ICRF, au and au per day: the one
// ephemeris behind every position the program gives. Inside the tables of
// planet_tables.h (1895 to 2106) they cost some 0.1 us and keep within
// 0.02 km (Mars) and 0.7 km (the Earth) of the theories of planet_theory.h;
// outside, the theories themselves answer.
PlanetState MarsFromSun(const TerrestrialTime& t);
PlanetState EarthFromSun(const TerrestrialTime& t);

}  // namespace kestrane
