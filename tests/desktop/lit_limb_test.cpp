// The disc is lit from the Sun's side of the sky. At dates near quadrature
// in morning and evening skies, the Sun's position angle seen from Mars'
// place is worked from the apparent places alone (spherical trigonometry,
// not the disc's projection), and the drawn disc, south up, north up and
// mirrored, must be dark at the limb opposite it and bright at the limb
// facing it, the night's arc centred opposite it, through the painter and
// through the view that shows it.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

#include "mars_disc_painter.h"
#include "mars_disc_view.h"
#include "observer_numbers.h"
#include "qt_test_support.h"

namespace kestrane {
namespace {

constexpr double Deg = 3.14159265358979323846 / 180.0;

// The position angle of the Sun from Mars, north through east, degrees.
double SunPositionAngle(const ApparentPlaces& sky) {
    const double a = sky.marsRightAscension * 15 * Deg, d = sky.marsDeclination * Deg;
    const double as = sky.sunRightAscension * 15 * Deg, ds = sky.sunDeclination * Deg;
    return std::atan2(std::cos(ds) * std::sin(as - a), std::sin(ds) * std::cos(d) - std::cos(ds) * std::sin(d) * std::cos(as - a)) /
           Deg;
}

// The disc's centre and radius in the picture, from its pixels that are not the black around it.
struct Disc {
    double x, y, radius;
};
Disc DiscIn(const QImage& image) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) + qGreen(c) + qBlue(c) == 0) continue;  // the night side is dim, not black
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return {(left + right + 1) / 2.0, (top + bottom + 1) / 2.0, (right - left + 1) / 2.0};
}

// The mean brightness near the limb in the sky's direction `angle` (north
// through east), as the orientation lays the sky on the screen: north up
// puts the east on the left, south up turns it all half round, mirrored
// swaps left and right.
double LimbBrightness(const QImage& image, double angle, DiscOrientation o) {
    const Disc disc = DiscIn(image);
    double total = 0;
    int count = 0;
    for (const double spread : {-12.0, 0.0, 12.0}) {
        const double a = (angle + spread) * Deg;
        double dx = -std::sin(a), dy = -std::cos(a);
        if (!o.northUp) dx = -dx, dy = -dy;
        if (o.mirrored) dx = -dx;
        const QRgb c = image.pixel(static_cast<int>(disc.x + 0.9 * disc.radius * dx),
                                   static_cast<int>(disc.y + 0.9 * disc.radius * dy));
        total += qRed(c) + qGreen(c) + qBlue(c);
        ++count;
    }
    return total / count;
}

// The middle of the night's arc along the limb, as a sky position angle:
// the circular mean of the directions where the limb is dark.
double NightArcMiddle(const QImage& image, DiscOrientation o) {
    const Disc disc = DiscIn(image);
    double sumX = 0, sumY = 0;
    for (int angle = 0; angle < 360; ++angle) {
        const double a = angle * Deg;
        double dx = -std::sin(a), dy = -std::cos(a);
        if (!o.northUp) dx = -dx, dy = -dy;
        if (o.mirrored) dx = -dx;
        const QRgb c = image.pixel(static_cast<int>(disc.x + 0.96 * disc.radius * dx),
                                   static_cast<int>(disc.y + 0.96 * disc.radius * dy));
        // The night side is drawn at a sixteenth of the day's colour.
        if (qRed(c) + qGreen(c) + qBlue(c) < 50) sumX += std::sin(a), sumY += std::cos(a);
    }
    return std::atan2(sumX, sumY) / Deg;
}

TEST(LitLimb, TheDefectLiesOppositeTheSunOnTheDrawnDisc) {
    TestApplication();
    const MarsDiscPainter painter;
    MarsDiscView view;
    view.resize(240, 240);
    const struct {
        const char* what;
        UtcReading utc;
        ElongationSide side;
    } dates[] = {
        {"a morning sky, 2018", {2018, 3, 20, 0, 0, 0}, ElongationSide::Morning},
        {"an evening sky, 2018", {2018, 11, 15, 0, 0, 0}, ElongationSide::Evening},
        {"a morning sky, 2020", {2020, 6, 10, 0, 0, 0}, ElongationSide::Morning},
        {"an evening sky, 2021", {2021, 2, 1, 0, 0, 0}, ElongationSide::Evening},
        {"a morning sky, 2026", {2026, 10, 20, 6, 0, 0}, ElongationSide::Morning},
        {"an evening sky, 2027", {2027, 5, 10, 18, 0, 0}, ElongationSide::Evening},
    };
    const DiscOrientation orientations[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& d : dates) {
        SCOPED_TRACE(d.what);
        const Result<Instant> instant = InstantFromUtc(d.utc);
        ASSERT_TRUE(instant) << instant.reason();
        const MarsGeometry g = LocateMars(instant->tt);
        const MarsObservation o = DescribeMars(g);
        const ObserverNumbers n = ObserverNumbersOf(g, o);
        ASSERT_EQ(n.sky.side, d.side);
        ASSERT_GT(o.phaseAngle, 30.0) << "a defect wide enough to see at the limb";
        const double toSun = SunPositionAngle(n.sky);
        // In the evening the Sun is west of Mars, in the morning east.
        EXPECT_EQ(std::sin(toSun * Deg) < 0, d.side == ElongationSide::Evening) << toSun;
        EXPECT_NEAR(std::fabs(std::remainder(n.sky.defectPositionAngle - toSun, 360.0)), 180.0, 0.01);
        for (const DiscOrientation& turn : orientations) {
            SCOPED_TRACE(testing::Message() << "north up " << turn.northUp << " mirrored " << turn.mirrored);
            view.show(o, turn);
            for (const QImage& disc : {painter.render(240, o, turn), view.grab().toImage()}) {
                const double lit = LimbBrightness(disc, toSun, turn), dark = LimbBrightness(disc, toSun + 180, turn);
                EXPECT_GT(lit, 3 * dark) << "lit " << lit << ", the defect " << dark;
                // The terminator is symmetric about the plane of the Earth and the Sun
                // (measured within 2.1 degrees on these pixels).
                EXPECT_NEAR(std::remainder(NightArcMiddle(disc, turn) - (toSun + 180), 360.0), 0.0, 3.0);
            }
        }
    }
}

}  // namespace
}  // namespace kestrane
