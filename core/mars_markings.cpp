#include "mars_markings.h"

#include <algorithm>
#include <iterator>

#include "angles.h"

namespace kestrane {
namespace {

constexpr auto Dark = MarkingKind::DarkArea;
constexpr auto Bright = MarkingKind::BrightArea;
constexpr auto Mountain = MarkingKind::Mountain;
constexpr bool Speck = true;
constexpr auto Iau = CentreSource::IauGazetteer;
constexpr auto Charts = CentreSource::ClassicalCharts;

// Centres, whole degrees, west longitude:
//  Iau     the albedo features the IAU adopted in 1958, at the centres its
//          Gazetteer of Planetary Nomenclature (USGS Astrogeology) gives,
//          turned from its east longitudes to the west ones observers use;
//          for the mountains, the Gazetteer's Mons entries.
//  Charts  read off the classical telescopic charts (Antoniadi 1930, de
//          Mottoni 1957): Mare Australe, which rings the south cap and has
//          no single centre, and Noachis, the desert between Hellas and
//          Argyre, placed where the charts draw it.
// Written down from this program's developer's knowledge of those sources,
// not copied from their files: good to a few degrees, which is what the
// centre of a diffuse marking means.
//
// Parts: the drawn shape, ellipses placed from the centre, after the same
// charts. Coarse on purpose: the 32-pixel icons show nothing finer, and the
// Mars Now disc shows what a small telescope does. Where a drawing sits off
// its centre (Sinus Sabaeus, Tharsis), the charts' outline and the
// Gazetteer's point disagree: the name keeps the point, the drawing the
// outline. Deserts without parts are the plain ochre of the disc.
constexpr MarsFeature Table[] = {
    // name                west  lat  kind    contrast speck  source  parts
    {"Sinus Meridiani",       0,  -5, Dark,   0.90, false,  Iau,    {{{-2, 1, 9, 5, 0}}}},
    {"Mare Australe",         0, -60, Dark,   0.45, false,  Charts, {{{-30, 0, 45, 7, 0}, {60, -2, 45, 7, 0}, {150, -2, 40, 6, 0}}}},
    {"Margaritifer Sinus",   25, -10, Dark,   0.75, false,  Iau,    {{{0, 1, 7, 10, 0}}}},
    {"Argyre",               25, -45, Bright, 1.00, Speck,  Iau,    {{{0, -3, 10, 7, 0}}}},
    {"Mare Acidalium",       30,  45, Dark,   0.85, false,  Iau,    {{{0, 2, 18, 12, 0}}}},
    {"Niliacus Lacus",       30,  30, Dark,   0.70, false,  Iau,    {{{0, 1, 8, 5, 0}}}},
    {"Chryse",               30,  10, Bright, 0.00, false,  Iau,    {}},
    {"Mare Erythraeum",      40, -25, Dark,   0.65, false,  Iau,    {{{0, -3, 30, 12, 0}}}},
    {"Aurorae Sinus",        50, -15, Dark,   0.75, false,  Iau,    {{{0, 1, 12, 6, 0}}}},
    {"Xanthe",               50,  10, Bright, 0.00, false,  Iau,    {}},
    {"Lunae Palus",          65,  15, Dark,   0.50, false,  Iau,    {{{0, 0, 6, 4, 0}}}},
    {"Agathodaemon",         65, -10, Dark,   0.60, false,  Iau,    {{{1, -1, 12, 4, 0}}}},
    {"Bosporos",             65, -40, Dark,   0.55, false,  Iau,    {{{0, 0, 12, 4, 0}}}},
    {"Tempe",                70,  40, Bright, 0.00, false,  Iau,    {}},
    {"Nectar",               72, -28, Dark,   0.60, false,  Iau,    {{{0, 0, 10, 3, 0}}}},
    {"Tithonius Lacus",      85,  -5, Dark,   0.60, false,  Iau,    {{{0, 0, 6, 4, 0}}}},
    {"Thaumasia",            85, -35, Bright, 0.00, false,  Iau,    {}},
    {"Solis Lacus",          90, -28, Dark,   0.85, false,  Iau,    {{{-2, 1, 9, 6, 0}}}},
    {"Tharsis",             100,   0, Bright, 0.50, false,  Iau,    {{{10, 5, 20, 12, 0}}}},
    {"Arcadia",             100,  45, Bright, 0.00, false,  Iau,    {}},
    {"Aonius Sinus",        105, -45, Dark,   0.65, false,  Iau,    {{{0, 0, 14, 5, 0}}}},
    {"Phoenicis Lacus",     110, -12, Dark,   0.60, false,  Iau,    {{{-2, 0, 6, 5, 0}}}},
    {"Araxes",              115, -25, Dark,   0.50, false,  Iau,    {{{0, 0, 8, 4, 0}}}},
    {"Nix Olympica",        133,  18, Bright, 0.00, Speck,  Iau,    {}},
    {"Amazonis",            140,   0, Bright, 0.00, false,  Iau,    {}},
    {"Memnonia",            150, -20, Bright, 0.00, false,  Iau,    {}},
    {"Mare Sirenum",        155, -30, Dark,   0.90, false,  Iau,    {{{-3, -2, 28, 8, 15}}}},
    {"Propontis",           185,  45, Dark,   0.50, false,  Iau,    {{{0, 0, 10, 5, 0}}}},
    {"Trivium Charontis",   198,  20, Dark,   0.65, false,  Iau,    {{{0, 0, 7, 4, 0}}}},
    {"Cerberus",            205,  10, Dark,   0.50, false,  Iau,    {{{0, 2, 12, 3, -15}}}},
    {"Elysium",             210,  25, Bright, 0.80, false,  Iau,    {{{0, 0, 12, 8, 0}}}},
    {"Mare Chronium",       210, -58, Dark,   0.55, false,  Iau,    {{{0, 0, 25, 5, 0}}}},
    {"Mare Cimmerium",      220, -20, Dark,   0.85, false,  Iau,    {{{-5, -2, 28, 9, 15}}}},
    {"Gomer Sinus",         235,  -5, Dark,   0.55, false,  Iau,    {{{0, 0, 8, 4, 0}}}},
    {"Hesperia",            240, -20, Bright, 0.60, false,  Iau,    {{{0, 0, 6, 8, 0}}}},
    {"Utopia",              250,  50, Dark,   0.65, false,  Iau,    {{{0, -2, 25, 9, 0}}}},
    {"Mare Tyrrhenum",      255, -20, Dark,   0.90, false,  Iau,    {{{0, 3, 16, 8, 0}}}},
    {"Casius",              260,  40, Dark,   0.55, false,  Iau,    {{{0, 0, 12, 5, 0}}}},
    {"Nepenthes",           260,  10, Dark,   0.50, false,  Iau,    {{{5, 0, 10, 4, 0}}}},
    {"Mare Hadriacum",      270, -40, Dark,   0.50, false,  Iau,    {{{0, 0, 10, 5, 0}}}},
    {"Isidis Regio",        275,  20, Bright, 0.00, false,  Iau,    {}},
    // A wedge, broad at the equator and narrowing northward into Nilosyrtis.
    {"Syrtis Major",        290,  10, Dark,   1.00, false,  Iau,    {{{0, 1, 9, 6, 0}, {1, -8, 14, 7, 0}, {-1, 9, 5, 5, 0}}}},
    {"Nilosyrtis",          290,  42, Dark,   0.60, false,  Iau,    {{{0, -7, 3, 12, 0}}}},
    {"Hellas",              290, -40, Bright, 1.00, Speck,  Iau,    {{{2, -2, 16, 11, 0}}}},
    {"Iapygia",             295, -20, Dark,   0.55, false,  Iau,    {{{-5, 2, 10, 6, 0}}}},
    {"Mare Serpentis",      320, -30, Dark,   0.60, false,  Iau,    {{{0, 0, 12, 6, 0}}}},
    {"Ismenius Lacus",      330,  40, Dark,   0.60, false,  Iau,    {{{0, 0, 7, 4, 0}}}},
    {"Arabia",              330,  20, Bright, 0.50, false,  Iau,    {{{0, 0, 20, 10, 0}}}},
    {"Noachis",             330, -45, Bright, 0.60, false,  Charts, {{{0, 0, 20, 8, 0}}}},
    {"Sinus Sabaeus",       340,  -8, Dark,   0.85, false,  Iau,    {{{-15, 0, 26, 5, 0}}}},
    {"Pandorae Fretum",     340, -25, Dark,   0.55, false,  Iau,    {{{0, 0, 15, 4, 0}}}},
    // Cloud-capped volcanoes, seen as grey specks; no albedo names of their own.
    {"Ascraeus Mons",       104,  12, Mountain, 0.00, Speck, Iau,   {}},
    {"Arsia Mons",          121,  -8, Mountain, 0.00, Speck, Iau,   {}},
    {"Elysium Mons",        213,  25, Mountain, 0.00, Speck, Iau,   {}},
};

// The mountains close the table, so the albedo features are one span.
static_assert(std::is_partitioned(std::begin(Table), std::end(Table),
                                  [](const MarsFeature& f) { return f.kind != MarkingKind::Mountain; }));

}  // namespace

std::span<const MarsFeature> Markings() { return Table; }

std::span<const MarkingPart> DrawnParts(const MarsFeature& f) {
    const auto end = std::find_if(f.parts.begin(), f.parts.end(), [](const MarkingPart& p) { return p.halfWidth <= 0; });
    return {f.parts.begin(), end};
}

MarkingPlace PartCentre(const MarsFeature& f, const MarkingPart& part) {
    return {WrapDegrees(f.westLongitude + part.westOffset), f.latitude + part.northOffset};
}

}  // namespace kestrane
