#include "mars_features.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace kestrane {
namespace {

// The drawn map: positions after the classical telescopic charts (west
// longitude, latitude, rough extent). Coarse on purpose: the 32-pixel icons
// show nothing finer, and the Mars Now disc shows what a small telescope does.
constexpr std::array<AlbedoRegion, 43> Regions{{
    // Syrtis Major: a wedge, broad at the equator and narrowing northward.
    {"Syrtis Major", 291, 2, 14, 7, 0, 1.00},
    {"Syrtis Major", 290, 11, 9, 6, 0, 1.00},
    {"Syrtis Major", 289, 19, 5, 5, 0, 0.90},
    {"Nilosyrtis", 290, 28, 3, 4, 0, 0.60},
    {"Sinus Sabaeus", 325, -8, 26, 5, 0, 0.85},
    {"Sinus Meridiani", 358, -4, 9, 5, 0, 0.90},
    {"Margaritifer Sinus", 25, -9, 7, 10, 0, 0.75},
    {"Aurorae Sinus", 50, -14, 12, 6, 0, 0.75},
    {"Mare Erythraeum", 40, -28, 30, 12, 0, 0.65},
    {"Mare Acidalium", 30, 47, 18, 12, 0, 0.85},
    {"Niliacus Lacus", 30, 31, 8, 5, 0, 0.70},
    {"Agathodaemon", 66, -11, 12, 4, 0, 0.60},
    {"Tithonius Lacus", 85, -5, 6, 4, 0, 0.60},
    {"Solis Lacus", 88, -27, 9, 6, 0, 0.85},
    {"Phoenicis Lacus", 108, -12, 6, 5, 0, 0.60},
    {"Nectar", 72, -28, 10, 3, 0, 0.60},
    {"Bosporos", 65, -40, 12, 4, 0, 0.55},
    {"Aonius Sinus", 105, -45, 14, 5, 0, 0.65},
    {"Araxes", 115, -25, 8, 4, 0, 0.50},
    {"Lunae Lacus", 65, 15, 6, 4, 0, 0.50},
    {"Mare Sirenum", 152, -32, 28, 8, 15, 0.90},
    {"Mare Cimmerium", 215, -22, 28, 9, 15, 0.85},
    {"Gomer Sinus", 235, -5, 8, 4, 0, 0.55},
    {"Mare Tyrrhenum", 255, -17, 16, 8, 0, 0.90},
    {"Iapygia", 290, -18, 10, 6, 0, 0.55},
    {"Mare Hadriacum", 270, -40, 10, 5, 0, 0.50},
    {"Mare Serpentis", 320, -30, 12, 6, 0, 0.60},
    {"Pandorae Fretum", 340, -25, 15, 4, 0, 0.55},
    {"Nepenthes", 265, 10, 10, 4, 0, 0.50},
    {"Utopia", 250, 48, 25, 9, 0, 0.65},
    {"Casius", 275, 40, 12, 5, 0, 0.55},
    {"Trivium Charontis", 198, 20, 7, 4, 0, 0.65},
    {"Cerberus", 205, 12, 12, 3, -15, 0.50},
    {"Propontis", 185, 45, 10, 5, 0, 0.50},
    {"Mare Chronium", 210, -58, 25, 5, 0, 0.55},
    {"Mare Australe", 330, -60, 45, 7, 0, 0.50},
    {"Mare Australe", 60, -62, 45, 7, 0, 0.45},
    {"Mare Australe", 150, -62, 40, 6, 0, 0.45},
    // Bright deserts that cut into the dark seas around them.
    {"Hellas", 292, -42, 16, 11, 0, -1.00},
    {"Argyre", 25, -48, 10, 7, 0, -1.00},
    {"Elysium", 210, 25, 12, 8, 0, -0.80},
    {"Hesperia", 240, -20, 6, 8, 0, -0.60},
    {"Tharsis", 110, 5, 20, 12, 0, -0.50},
}};

constexpr std::array<AlbedoSpot, 6> Spots{{
    {"Nix Olympica", 133, 18},
    {"Ascraeus Mons", 104, 11},
    {"Arsia Mons", 121, -9},
    {"Elysium Mons", 213, 25},
    {"Hellas", 292, -42},
    {"Argyre", 25, -47},
}};

// The gazetteer: centres of the classical albedo features, rounded to whole
// degrees, after the albedo-feature list of the IAU's Gazetteer of Planetary
// Nomenclature (USGS Astrogeology) as this program's developer knows it,
// turned from its east longitudes to the west longitudes observers use.
// They were written down from that knowledge and checked against the drawn
// map above, not copied from the gazetteer's files: good to a few degrees,
// which is what a feature's "centre" means on a diffuse marking.
constexpr MarsFeature Features[] = {
    {"Sinus Meridiani", 0, -5},
    {"Margaritifer Sinus", 25, -10},
    {"Argyre", 25, -45},
    {"Mare Acidalium", 30, 45},
    {"Niliacus Lacus", 30, 30},
    {"Chryse", 30, 10},
    {"Mare Erythraeum", 40, -25},
    {"Aurorae Sinus", 50, -15},
    {"Xanthe", 50, 10},
    {"Lunae Palus", 65, 15},
    {"Agathodaemon", 65, -10},
    {"Bosporos", 65, -40},
    {"Tempe", 70, 40},
    {"Nectar", 72, -28},
    {"Tithonius Lacus", 85, -5},
    {"Thaumasia", 85, -35},
    {"Solis Lacus", 90, -28},
    {"Tharsis", 100, 0},
    {"Arcadia", 100, 45},
    {"Aonius Sinus", 105, -45},
    {"Phoenicis Lacus", 110, -12},
    {"Araxes", 115, -25},
    {"Nix Olympica", 133, 18},
    {"Amazonis", 140, 0},
    {"Memnonia", 150, -20},
    {"Mare Sirenum", 155, -30},
    {"Propontis", 185, 45},
    {"Trivium Charontis", 198, 20},
    {"Cerberus", 205, 10},
    {"Elysium", 210, 25},
    {"Mare Chronium", 210, -58},
    {"Mare Cimmerium", 220, -20},
    {"Gomer Sinus", 235, -5},
    {"Hesperia", 240, -20},
    {"Utopia", 250, 50},
    {"Mare Tyrrhenum", 255, -20},
    {"Casius", 260, 40},
    {"Nepenthes", 260, 10},
    {"Mare Hadriacum", 270, -40},
    {"Isidis Regio", 275, 20},
    {"Syrtis Major", 290, 10},
    {"Nilosyrtis", 290, 42},
    {"Hellas", 290, -40},
    {"Iapygia", 295, -20},
    {"Sinus Sabaeus", 340, -8},
};

constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;

double WrapDegrees180(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180.0) a -= 360.0;
    if (a < -180.0) a += 360.0;
    return a;
}

// Full weight inside 70 % of the ellipse, fading smoothly to nothing at 130 %:
// the old charts have soft edges, and hard ones alias badly at 30 pixels.
double Weight(const AlbedoRegion& r, double westLongitude, double latitude) {
    const double dl = WrapDegrees180(westLongitude - r.westLongitude);
    const double db = latitude - r.latitude;
    const double c = std::cos(r.tilt * RadiansPerDegree);
    const double s = std::sin(r.tilt * RadiansPerDegree);
    const double u = (dl * c + db * s) / r.halfWidth;
    const double v = (-dl * s + db * c) / r.halfHeight;
    const double q = std::sqrt(u * u + v * v);
    if (q <= 0.7) return 1.0;
    if (q >= 1.3) return 0.0;
    const double t = (1.3 - q) / 0.6;
    return t * t * (3.0 - 2.0 * t);
}

// Letters only, lower case: "Syrtis  major" and "syrtis-major" name the same feature.
bool SameName(std::string_view a, std::string_view b) {
    auto letters = [](std::string_view text) {
        std::string out;
        for (const char c : text)
            if (std::isalpha(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    return letters(a) == letters(b);
}

}  // namespace

std::span<const AlbedoSpot> GreySpots() { return Spots; }
std::span<const MarsFeature> ClassicalFeatures() { return Features; }

double SurfaceDarkness(double westLongitude, double latitude) {
    double dark = 0.0;
    double bright = 0.0;
    for (const AlbedoRegion& r : Regions) {
        const double w = Weight(r, westLongitude, latitude);
        if (r.darkness >= 0.0)
            dark = std::max(dark, r.darkness * w);
        else
            bright = std::max(bright, -r.darkness * w);
    }
    return std::clamp(dark - bright, 0.0, 1.0);
}

std::optional<MarsFeature> FindFeature(std::string_view name) {
    for (const MarsFeature& f : Features)
        if (SameName(f.name, name)) return f;
    return std::nullopt;
}

std::optional<MarsFeature> NearestFeature(double westLongitude, double latitude, double withinDegrees) {
    std::optional<MarsFeature> best;
    double bestCos = std::cos(withinDegrees * RadiansPerDegree);
    const double b = latitude * RadiansPerDegree;
    for (const MarsFeature& f : Features) {
        const double fb = f.latitude * RadiansPerDegree;
        const double dl = (f.westLongitude - westLongitude) * RadiansPerDegree;
        const double c = std::sin(b) * std::sin(fb) + std::cos(b) * std::cos(fb) * std::cos(dl);
        if (c >= bestCos) {
            bestCos = c;
            best = f;
        }
    }
    return best;
}

}  // namespace kestrane
