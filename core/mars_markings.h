#pragma once
#include <array>
#include <span>
#include <string_view>

namespace kestrane {

// The markings of Mars as one table: the names an observer aims at, the map
// the icon pictures and the Mars Now disc draw, and the specks of the icons
// all read it. Longitudes are areographic west, latitudes in degrees, as on
// the telescopic charts.

enum class MarkingKind {
    DarkArea,    // a "sea": drawn darker than the ochre deserts
    BrightArea,  // a desert that cuts into the seas around it
    Mountain,    // a volcano that shows only as a speck of cloud; not an albedo feature
};

// Where a row's centre was taken from; see the table in mars_markings.cpp.
enum class CentreSource { IauGazetteer, ClassicalCharts };

// One ellipse of a marking's drawn shape, placed from the marking's centre.
struct MarkingPart {
    double westOffset;   // degrees of longitude, westward from the centre
    double northOffset;  // degrees of latitude
    double halfWidth;    // degrees of longitude; 0: no part
    double halfHeight;   // degrees of latitude
    double tilt;         // degrees, turns the ellipse from east-west toward north
};

// A named marking. The planner and --features use its centre; the drawing
// uses its parts, and the hover names both.
struct MarsFeature {
    std::string_view name;
    double westLongitude;  // the centre, whole degrees
    double latitude;
    MarkingKind kind = MarkingKind::DarkArea;
    double contrast = 0;       // 0..1: how dark a sea, how bright a desert is drawn
    bool greySpeck = false;    // a grey speck at the centre, on the icons' disc
    CentreSource source = CentreSource::IauGazetteer;
    std::array<MarkingPart, 3> parts{};  // no parts: named, not drawn
};

// Every row: the albedo features in order of west longitude, then the mountains.
std::span<const MarsFeature> Markings();

// The parts a marking is drawn with; none for one that is only named.
std::span<const MarkingPart> DrawnParts(const MarsFeature& f);

// The middle of a drawn part, west longitude 0 to 360.
struct MarkingPlace {
    double westLongitude;
    double latitude;
};
MarkingPlace PartCentre(const MarsFeature& f, const MarkingPart& part);

}  // namespace kestrane
