#include "text_contrast.h"

#include <algorithm>
#include <cmath>

namespace kestrane {
namespace {

// WCAG 2's relative luminance: each sRGB channel made linear, weighted as
// the eye sees them (ITU-R BT.709 primaries).
double RelativeLuminance(const QColor& c) {
    const auto linear = [](float channel) {
        const double v = channel;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& backing) {
    // With a margin: a small letter's strokes are never drawn at their full colour.
    constexpr double Aimed = ReadableContrast + 0.5;
    if (ContrastRatio(text, backing) >= Aimed) return text;
    // Away from the backing, all the way: letters are drawn with softened
    // edges, and only their full colour reaches the ratio the colour has.
    const bool brighter = RelativeLuminance(text) >= RelativeLuminance(backing);
    const QColor tried = QColor::fromHsv(text.hsvHue(), text.hsvSaturation(), brighter ? 255 : 0);
    if (ContrastRatio(tried, backing) >= ReadableContrast) return tried;
    // The hue cannot reach it: the text in black or white, whichever reads.
    return ContrastRatio(Qt::white, backing) >= ContrastRatio(Qt::black, backing) ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace kestrane
