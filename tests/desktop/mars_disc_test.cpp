// The Mars Now disc, checked on its pixels: where the night side falls, that
// a marking at the central meridian is drawn on the central line, which way
// up the north cap is, and the caps and the hood at three seasons. Expected
// places are worked by hand from the viewing geometry, not from the
// painter's own projection.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

#include "mars_disc_painter.h"
#include "mars_disc_view.h"
#include "qt_test_support.h"
#include "night_vision.h"

namespace kestrane {
namespace {

constexpr int Side = 200;
constexpr double Deg = 3.14159265358979323846 / 180.0;

MarsObservation Seen(double cm, double de, double subSolar, double pole) {
    MarsObservation o;
    o.centralMeridian = cm;
    o.subEarthLatitude = de;
    o.subSolarLongitude = subSolar;
    o.northPolePositionAngle = pole;
    return o;
}

int Brightness(const QImage& image, double x, double y) {
    const QRgb c = image.pixel(static_cast<int>(x * Side), static_cast<int>(y * Side));
    return qRed(c) + qGreen(c) + qBlue(c);
}

// The Sun 70 degrees west of the C.M. lights the planet's west limb, which is
// on the left with north up (the planet's east is on the right seen from
// outside). The pole angle turns the planet's north from the sky's north
// through the east (left), and south up turns it all over.
TEST(MarsDisc, NightSideWhereThePhaseAndSubSolarLongitudePutIt) {
    const MarsDiscPainter painter;
    const struct {
        double pole;
        DiscOrientation orientation;
        double darkX, darkY;  // a point near the limb that must be in the night
    } cases[] = {
        {0, {true, false}, 0.93, 0.5},   {0, {false, false}, 0.07, 0.5},
        {0, {true, true}, 0.07, 0.5},    {0, {false, true}, 0.93, 0.5},
        {90, {true, false}, 0.5, 0.07},  {90, {false, false}, 0.5, 0.93},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "P " << c.pole << " north up " << c.orientation.northUp << " mirrored "
                                        << c.orientation.mirrored);
        const QImage disc = painter.render(Side, Seen(200, 0, 270, c.pole), c.orientation);
        // The point opposite is in daylight.
        EXPECT_LT(Brightness(disc, c.darkX, c.darkY) * 4, Brightness(disc, 1 - c.darkX, 1 - c.darkY));
    }
}

// Syrtis Major (290 W, about 10 N) at the C.M.: along the row of latitude 8,
// the darkest pixel is on the central line.
TEST(MarsDisc, MarkingAtTheCentralMeridianIsOnTheCentralLine) {
    const MarsDiscPainter painter;
    for (const bool northUp : {true, false}) {
        SCOPED_TRACE(northUp);
        const QImage disc = painter.render(Side, Seen(290, 0, 290, 0), {northUp, false});
        const double y = 0.5 + (northUp ? -1 : 1) * std::sin(8 * Deg) / 2;
        int darkest = 0;
        for (int x = Side / 5; x < Side * 4 / 5; ++x)
            if (Brightness(disc, double(x) / Side, y) < Brightness(disc, double(darkest) / Side, y) || darkest == 0)
                darkest = x;
        EXPECT_NEAR(darkest, Side / 2, Side * 0.04);
    }
}

// De +20: the north cap shows at the bottom with south up, at the top with north up.
TEST(MarsDisc, NorthCapAtTheBottomWhenSouthIsUp) {
    const MarsDiscPainter painter;
    const double capY = 0.5 + std::sin(60 * Deg) / 2;  // latitude 80 at the C.M., 60 degrees from the centre
    for (const bool northUp : {false, true}) {
        SCOPED_TRACE(northUp);
        MarsObservation o = Seen(0, 20, 0, 0);
        o.solarLongitude = 60;  // northern spring: the north cap reaches 70 N
        const QImage disc = painter.render(Side, o, {northUp, false});
        const double y = northUp ? 1 - capY : capY;
        const QRgb cap = disc.pixel(Side / 2, static_cast<int>(y * Side));
        EXPECT_GT(qBlue(cap), 150);  // white (shaded by the low Sun), where the desert has under 60
        const QRgb other = disc.pixel(Side / 2, static_cast<int>((1 - y) * Side));
        EXPECT_LT(qBlue(other), 120);
    }
}

// Along the central line of a disc turned north up, a latitude lies
// sin(latitude - De) of the radius above the centre.
QRgb OnTheCentralLine(const QImage& disc, double latitude, double de) {
    const double y = 0.5 - std::sin((latitude - de) * Deg) / 2;
    return disc.pixel(Side / 2, static_cast<int>(y * Side));
}

bool IsCap(QRgb c) { return qBlue(c) > 150 && qRed(c) > 150; }

// The seasons pinned: the south cap in early spring at Ls 200 (edge near
// 64 S), late in its retreat at Ls 260 (near 80 S), and the remnant at Ls 330
// (86 S) under a north hood reaching 45 N. The sub-solar latitude is the
// season's, the Sun at the central meridian.
TEST(MarsDisc, CapsAndHoodFollowTheSeason) {
    const MarsDiscPainter painter;
    const struct {
        double ls, ds, de;
        double latitude;
        bool cap;
    } cases[] = {
        {200, -8, -20, -67, true},  {200, -8, -20, -58, false},
        {260, -23, -20, -82, true}, {260, -23, -20, -75, false},
        {330, -13, -20, -82, false}, {330, -13, -20, -88, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Ls " << c.ls << " latitude " << c.latitude);
        MarsObservation o = Seen(300, c.de, 300, 0);
        o.solarLongitude = c.ls;
        o.subSolarLatitude = c.ds;
        const QRgb pixel = OnTheCentralLine(painter.render(Side, o, {true, false}), c.latitude, c.de);
        EXPECT_EQ(IsCap(pixel), c.cap) << qRed(pixel) << " " << qGreen(pixel) << " " << qBlue(pixel);
    }
}

// At 52 N, between the hood's edge and the cap under it: in northern winter
// a grey veil over the ground, greyer than in summer, through which the
// ochre still shows (a cap would be white).
TEST(MarsDisc, TheNorthHoodVeilsTheGroundInNorthernWinter) {
    const MarsDiscPainter painter;
    const auto seen = [&](double ls, double ds) {
        MarsObservation o = Seen(300, 20, 300, 0);
        o.solarLongitude = ls;
        o.subSolarLatitude = ds;
        return OnTheCentralLine(painter.render(Side, o, {true, false}), 52, 20);
    };
    const QRgb winter = seen(330, -13), summer = seen(120, 23);
    EXPECT_GT(qBlue(winter), qBlue(summer) + 50) << "grey-white, where the desert is ochre";
    EXPECT_LT(qBlue(winter), qRed(winter) * 0.9) << "a veil, not a cap";
    EXPECT_FALSE(IsCap(summer));
}

// Night vision keeps each pixel's brightness in red alone: the cap stays the
// brightest thing on the disc, and nothing is left in green or blue.
TEST(MarsDisc, NightVisionIsRedOnBlack) {
    const MarsDiscPainter painter;
    MarsObservation o = Seen(300, -20, 300, 0);
    o.solarLongitude = 200;
    const QImage day = painter.render(Side, o, {true, false});
    const QImage night = InNightVision(day);
    int brightestRed = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const QRgb c = night.pixel(x, y);
            ASSERT_EQ(qGreen(c) + qBlue(c), 0) << x << "," << y;
            brightestRed = std::max(brightestRed, qRed(c));
        }
    EXPECT_EQ(qRed(night.pixel(0, 0)), 0) << "black around the disc";
    EXPECT_GE(qRed(OnTheCentralLine(night, -67, -20)) * 10, brightestRed * 9) << "the cap";
}

// The tooltip's lookup and the drawing agree: the centre of the disc is the
// sub-Earth point, whichever way the disc is turned.
TEST(MarsDisc, CentreIsTheSubEarthPoint) {
    for (const DiscOrientation o : {DiscOrientation{false, false}, DiscOrientation{true, true}}) {
        const auto p = MarsDiscPainter::pointAt({0.5, 0.5}, Seen(123, -15, 0, 33), o);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->westLongitude, 123, 1e-9);
        EXPECT_NEAR(p->latitude, -15, 1e-9);
    }
    EXPECT_FALSE(MarsDiscPainter::pointAt({0.02, 0.02}, Seen(0, 0, 0, 0), {}));
}

// Live, the disc is shown every second but redrawn only when the picture
// would move by half a pixel; small steps must still add up to a redraw.
TEST(MarsDiscView, RedrawsOnceTheSurfaceHasTurnedHalfAPixel) {
    TestApplication();
    MarsDiscView view;
    view.resize(Side, Side);  // a radius of 100 px: half a pixel is 0.29 degrees
    MarsObservation o = Seen(200, 10, 250, 20);
    view.show(o, {});
    const QImage first = view.grab().toImage();
    o.centralMeridian += 0.1;
    o.subSolarLongitude += 0.1;
    view.show(o, {});
    EXPECT_EQ(view.grab().toImage(), first) << "a fifth of a pixel: not redrawn";
    for (int step = 0; step < 4; ++step) {
        o.centralMeridian += 0.1;
        o.subSolarLongitude += 0.1;
        view.show(o, {});
    }
    EXPECT_NE(view.grab().toImage(), first) << "half a degree in steps of a tenth";
    view.show(o, {true, false});
    const QImage turned = MarsDiscPainter().render(Side, o, {true, false});
    EXPECT_EQ(view.grab().toImage().convertToFormat(turned.format()), turned) << "a new turn at once";
}

}  // namespace
}  // namespace kestrane
