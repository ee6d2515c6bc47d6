#include "mars_features.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "angles.h"

namespace kestrane {
namespace {


// Full weight inside 70 % of the ellipse, fading smoothly to nothing at 130 %:
// the old charts have soft edges, and hard ones alias badly at 30 pixels.
double Weight(const MarkingPlace& centre, const MarkingPart& part, double westLongitude, double latitude) {
    const double dl = WrapSignedDegrees(westLongitude - centre.westLongitude);
    const double db = latitude - centre.latitude;
    const double c = std::cos(part.tilt * RadiansPerDegree);
    const double s = std::sin(part.tilt * RadiansPerDegree);
    const double u = (dl * c + db * s) / part.halfWidth;
    const double v = (-dl * s + db * c) / part.halfHeight;
    const double q = std::sqrt(u * u + v * v);
    if (q <= 0.7) return 1.0;
    if (q >= 1.3) return 0.0;
    const double t = (1.3 - q) / 0.6;
    return t * t * (3.0 - 2.0 * t);
}

// Cosine of the arc between two places: larger is nearer.
double CosineOfArc(double westLongitude, double latitude, const MarkingPlace& p) {
    const double b = latitude * RadiansPerDegree, pb = p.latitude * RadiansPerDegree;
    const double dl = (p.westLongitude - westLongitude) * RadiansPerDegree;
    return std::sin(b) * std::sin(pb) + std::cos(b) * std::cos(pb) * std::cos(dl);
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

std::span<const MarsFeature> ClassicalFeatures() {
    const auto all = Markings();
    const auto mountains = std::find_if(all.begin(), all.end(), [](const MarsFeature& f) { return f.kind == MarkingKind::Mountain; });
    return {all.begin(), mountains};
}

double SurfaceDarkness(double westLongitude, double latitude) {
    double dark = 0.0;
    double bright = 0.0;
    for (const MarsFeature& f : Markings()) {
        for (const MarkingPart& part : DrawnParts(f)) {
            const double w = f.contrast * Weight(PartCentre(f, part), part, westLongitude, latitude);
            if (f.kind == MarkingKind::DarkArea)
                dark = std::max(dark, w);
            else if (f.kind == MarkingKind::BrightArea)
                bright = std::max(bright, w);
        }
    }
    return std::clamp(dark - bright, 0.0, 1.0);
}

std::optional<MarsFeature> FindFeature(std::string_view name) {
    for (const MarsFeature& f : ClassicalFeatures())
        if (SameName(f.name, name)) return f;
    return std::nullopt;
}

std::optional<MarsFeature> NearestFeature(double westLongitude, double latitude, double withinDegrees) {
    std::optional<MarsFeature> best;
    double bestCos = std::cos(withinDegrees * RadiansPerDegree);
    const auto consider = [&](const MarsFeature& f, const MarkingPlace& place) {
        const double c = CosineOfArc(westLongitude, latitude, place);
        if (c >= bestCos) {
            bestCos = c;
            best = f;
        }
    };
    for (const MarsFeature& f : ClassicalFeatures()) {
        consider(f, {f.westLongitude, f.latitude});
        for (const MarkingPart& part : DrawnParts(f)) consider(f, PartCentre(f, part));
    }
    return best;
}

}  // namespace kestrane
