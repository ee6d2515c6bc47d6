#pragma once
#include <QImage>
#include <QPalette>

class QWidget;

namespace kestrane {

// Red on black for the telescope at night: red light leaves the eye's dark
// adaptation nearly untouched, where white or blue light undoes it.
QPalette NightVisionPalette();

// The picture in red alone: each pixel's brightness in the red channel,
// scaled to at most `brightest`.
QImage InNightVision(const QImage& picture, int brightest = 255);
// How bright a large picture (the disc) may be: no brighter than the panels
// around it, or it would outshine their text.
inline constexpr int NightVisionPictureBrightest = 150;

// The window in night vision, or back on the desktop's own palette, which
// it then follows as the desktop's theme changes.
void ShowInNightVision(QWidget& window, bool on);

}  // namespace kestrane
