#pragma once

#include "chebyshev_table.h"

namespace kestrane {

// Made at build time by tools/planet_series from planet_theory.h, 1897 to
// 2103 (TT): the span of the precise ephemeris and the apparitions around its ends.
extern const ChebyshevTable MarsTable;   // Mars from the Sun, by VSOP87
extern const ChebyshevTable EarthTable;  // the Earth from the Sun, by eraEpv00

}  // namespace kestrane
