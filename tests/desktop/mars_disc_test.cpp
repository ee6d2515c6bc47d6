// The Mars Now disc, checked on its pixels: where the night side falls, that
// a marking at the central meridian is drawn on the central line, and which
// way up the north cap is. Expected places are worked by hand from the
// viewing geometry, not from the painter's own projection.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "mars_disc_painter.h"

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
        const QImage disc = painter.render(Side, Seen(0, 20, 0, 0), {northUp, false});
        const double y = northUp ? 1 - capY : capY;
        const QRgb cap = disc.pixel(Side / 2, static_cast<int>(y * Side));
        EXPECT_GT(qBlue(cap), 150);  // white (shaded by the low Sun), where the desert has under 60
        const QRgb other = disc.pixel(Side / 2, static_cast<int>((1 - y) * Side));
        EXPECT_LT(qBlue(other), 120);
    }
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

}  // namespace
}  // namespace kestrane
