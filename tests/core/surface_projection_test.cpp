// The disc's view of the surface: places worked by hand from the viewing
// geometry (west longitudes grow to the left with north up, P turns the north
// pole through the sky's east, which is on the left), and the way back.
#include <gtest/gtest.h>

#include <cmath>

#include "surface_projection.h"

namespace kestrane {
namespace {

constexpr double Deg = 3.14159265358979323846 / 180.0;
constexpr DiscOrientation NorthUp{true, false}, SouthUp{false, false}, NorthUpMirrored{true, true},
    SouthUpMirrored{false, true};

TEST(SurfaceProjection, PlacesAMarkingWhereTheViewPutsIt) {
    const struct {
        const char* what;
        PlanetFace face;
        DiscOrientation orientation;
        AreographicPoint point;
        double x, y, depth;
    } cases[] = {
        {"the sub-Earth point at the centre", {200, 15, 30}, SouthUp, {200, 15}, 0, 0, 1},
        {"30 W of the C.M. left of centre, north up", {100, 0, 0}, NorthUp, {130, 0}, -0.5, 0, std::cos(30 * Deg)},
        {"and right of it, south up", {100, 0, 0}, SouthUp, {130, 0}, 0.5, 0, std::cos(30 * Deg)},
        {"and right of it, mirrored", {100, 0, 0}, NorthUpMirrored, {130, 0}, 0.5, 0, std::cos(30 * Deg)},
        {"south up and mirrored: left again", {100, 0, 0}, SouthUpMirrored, {130, 0}, -0.5, 0, std::cos(30 * Deg)},
        {"across 360", {350, 0, 0}, NorthUp, {20, 0}, -0.5, 0, std::cos(30 * Deg)},
        {"the north pole tipped toward us, north up", {0, 20, 0}, NorthUp, {0, 90}, 0, std::cos(20 * Deg), std::sin(20 * Deg)},
        {"and at the bottom, south up", {0, 20, 0}, SouthUp, {0, 90}, 0, -std::cos(20 * Deg), std::sin(20 * Deg)},
        {"P 90 turns the pole to the east, left", {0, 20, 90}, NorthUp, {0, 90}, -std::cos(20 * Deg), 0, std::sin(20 * Deg)},
        {"30 N on the C.M., De 0", {45, 0, 0}, NorthUp, {45, 30}, 0, 0.5, std::cos(30 * Deg)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = SurfaceProjection(c.face, c.orientation).place(c.point);
        ASSERT_TRUE(placed);
        EXPECT_NEAR(placed->at.x, c.x, 1e-12);
        EXPECT_NEAR(placed->at.y, c.y, 1e-12);
        EXPECT_NEAR(placed->depth, c.depth, 1e-12);
    }
}

// Every point that faces us comes back as itself, whichever way the disc is turned.
TEST(SurfaceProjection, TheWayBackGivesThePointAgain) {
    for (const DiscOrientation o : {NorthUp, SouthUp, NorthUpMirrored, SouthUpMirrored})
        for (const PlanetFace face : {PlanetFace{0, 0, 0}, PlanetFace{290, -24, 338}, PlanetFace{359.5, 25, 12}}) {
            const SurfaceProjection projection(face, o);
            for (double x = -0.95; x < 1; x += 0.1)
                for (double y = -0.95; y < 1; y += 0.1) {
                    const auto point = projection.pointAt({x, y});
                    if (x * x + y * y > 1) {
                        EXPECT_FALSE(point);
                        continue;
                    }
                    ASSERT_TRUE(point);
                    EXPECT_GE(point->westLongitude, 0);
                    EXPECT_LT(point->westLongitude, 360);
                    const auto back = projection.place(*point);
                    ASSERT_TRUE(back);
                    EXPECT_NEAR(back->at.x, x, 1e-9) << face.centralMeridian << " " << o.northUp << o.mirrored;
                    EXPECT_NEAR(back->at.y, y, 1e-9);
                }
        }
}

TEST(SurfaceProjection, NothingOffTheDiscOrOnTheFarSide) {
    const SurfaceProjection projection({120, 10, 0}, SouthUp);
    EXPECT_FALSE(projection.normalAt({0.8, 0.61}));
    EXPECT_FALSE(projection.place({300, -10}));  // the antipode of the sub-Earth point
    EXPECT_FALSE(projection.place({120, -85}));  // the south pole, tipped away
    const auto centre = projection.normalAt({0, 0});
    ASSERT_TRUE(centre);
    EXPECT_DOUBLE_EQ(centre->depth, 1);
    EXPECT_NEAR(centre->sinLatitude, std::sin(10 * Deg), 1e-15);
}

}  // namespace
}  // namespace kestrane
