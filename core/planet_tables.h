#pragma once

#include "chebyshev_table.h"

namespace kestrane {

// Made at build time by tools/planet_series from planet_theory.h, 1895 to
// 2106 (TT): the precise ephemeris' years and the searches around their ends.
extern const ChebyshevTable MarsTable;   // Mars from the Sun, by VSOP87
extern const ChebyshevTable EarthTable;  // the Earth from the Sun, by eraEpv00

}  // namespace kestrane
