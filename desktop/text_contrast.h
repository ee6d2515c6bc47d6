#pragma once
#include <QColor>

namespace kestrane {

// The contrast of two colours as WCAG 2 measures it, from 1 (the same) to
// 21 (black on white), on their relative luminances.
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast WCAG 2 asks of normal text (level AA).
inline constexpr double ReadableContrast = 4.5;

// `text` if it reads on `backing` at ReadableContrast, else the same hue at
// its brightest (on a dark backing) or darkest: red text stays red in night
// vision. Black or white when the hue cannot reach it.
QColor ReadableOn(const QColor& text, const QColor& backing);

}  // namespace kestrane
