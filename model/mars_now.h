#pragma once
#include <optional>
#include <string>

#include "civil_time.h"
#include "mars_observation.h"
#include "meridian_model.h"

namespace kestrane {

// What the Mars Now window shows at a reading of the program: the precise
// ephemeris at that instant whichever ephemeris the caption uses.
struct MarsNow {
    CivilTime local;
    UtcReading utc;  // to the second
    TimeScaleStatus timeScale = TimeScaleStatus::Exact;
    std::optional<MarsObservation> observation;  // none outside 1900 to 2100
};

MarsNow ReadMarsNow(const MeridianReading& reading);

// The season of Mars' northern hemisphere at a solar longitude Ls, e.g.
// "northern spring", as Ls shows with `shownDecimals`: 89.997 shown as
// 90.00 is the first day of summer.
std::string_view MarsSeason(double solarLongitude, int shownDecimals);

// All the numbers on one line, as an observer heads a drawing or a report
// (UTF-8): "2025-01-10 19:12 UT  CM 290.0°  De +3.2°  ...".
std::string ObservationLine(const MarsNow& now);

}  // namespace kestrane
