#include "planet_theory.h"

#include <erfa.h>
#include <erfam.h>
#include <libnova/mars.h>

#include <mutex>

namespace kestrane {

namespace {

// libnova keeps its last Mars in statics, so two threads must not be in it
// at once: the apparition is worked out beside the window's own readings.
std::mutex& LibnovaMars() {
    static std::mutex guard;
    return guard;
}

}  // namespace

PlanetState MarsByVsop87(double ttJulianDay) {
    // libnova gives VSOP87 in the FK5 ecliptic and equinox of J2000 (its
    // ln_vsop87_to_fk5 applied); eraEcm06 turns the ICRS into that ecliptic,
    // its transpose turns back. The frame bias between FK5 and the ICRS
    // (23 mas) is below what matters here.
    ln_helio_posn position;
    {
        const std::lock_guard lock(LibnovaMars());
        ln_get_mars_helio_coords(ttJulianDay, &position);
    }
    double ecliptic[3], toEcliptic[3][3];
    eraS2p(position.L * ERFA_DD2R, position.B * ERFA_DD2R, position.R, ecliptic);
    eraEcm06(ERFA_DJ00, 0.0, toEcliptic);
    PlanetState state;
    eraTrxp(toEcliptic, ecliptic, state.position.data());
    return state;
}

PlanetState EarthByEpv00(double ttJulianDay) {
    double heliocentric[2][3], barycentric[2][3];
    eraEpv00(ttJulianDay, 0.0, heliocentric, barycentric);
    PlanetState state;
    for (int i = 0; i < 3; ++i) {
        state.position[i] = heliocentric[0][i];
        state.velocity[i] = heliocentric[1][i];
    }
    return state;
}

}  // namespace kestrane
