#pragma once
// An observer in Tokyo on the precise ephemeris, the clock on Greenwich
// without summer time and the site without a zone of its own: Mars Now's
// tests read their moments in UT.
#include "settings.h"

namespace kestrane {

inline Settings TokyoObserverSettings() {
    Settings s;
    s.preciseEphemeris = 1;
    s.zoneRow = 0;
    s.daylightSaving = 0;
    s.siteKnown = 1;
    s.siteLatitude = 3568;
    s.siteLongitude = 13969;
    return s;
}

}  // namespace kestrane
