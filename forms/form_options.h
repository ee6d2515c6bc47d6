#pragma once
#include <string_view>

#include "settings.h"
#include "surface_projection.h"

namespace kestrane {

// The disc sizes the Mars sections draw on.
enum class DiscStandard { Alpo, Baa };

struct DiscStandardRow {
    DiscStandard standard;
    std::string_view name;
    double diameterMm;
    std::string_view source;
};

inline constexpr DiscStandardRow DiscStandards[] = {
    {DiscStandard::Alpo, "ALPO", 42.0, "the ALPO Mars Section's observing form: a 42 mm disc"},
    {DiscStandard::Baa, "BAA", 50.0, "the BAA Mars Section's drawing blank: a 50 mm disc"},
};

constexpr const DiscStandardRow& DiscStandardOf(DiscStandard standard) {
    for (const DiscStandardRow& row : DiscStandards)
        if (row.standard == standard) return row;
    return DiscStandards[0];
}

// How far a disc's marks reach beyond its limb, mm: it needs this much
// room on every side.
inline constexpr double DiscMarksReach = 7.0;

// How a form draws its discs.
struct FormOptions {
    DiscStandard standard = DiscStandard::Alpo;
    DiscOrientation orientation;  // south up unless set otherwise, as Mars Now's disc
};

// The forms' discs turned as the settings turn Mars Now's, at the size
// FormDisc names: 50 the BAA's, anything else the ALPO's 42 mm.
inline FormOptions FormOptionsOf(const Settings& settings) {
    return {settings.formDisc == 50 ? DiscStandard::Baa : DiscStandard::Alpo,
            {settings.marsNowNorthUp != 0, settings.marsNowMirrored != 0}};
}

}  // namespace kestrane
