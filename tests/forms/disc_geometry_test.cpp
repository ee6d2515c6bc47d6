// Where the forms put a position angle on the disc, and the shape of the
// phase defect.
#include "disc_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "angles.h"

namespace kestrane {
namespace {

double ScreenAngle(DiscPoint p) { return WrapDegrees(Degrees(std::atan2(p.y, p.x))); }

double AngleApart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// The sky seen with the naked eye has north up and east to the left; a
// telescope turns it round (south up, east right); a diagonal's mirror then
// swaps left and right again. Angles on the screen: 0 right, 90 up.
struct TurnCase {
    DiscOrientation orientation;
    double positionAngle;
    double screenAngle;
};
constexpr TurnCase TurnCases[] = {
    {{true, false}, 0, 90},     {{true, false}, 90, 180},   {{true, false}, 250, 340},
    {{false, false}, 0, 270},   {{false, false}, 90, 0},    {{false, false}, 250, 160},
    {{true, true}, 0, 90},      {{true, true}, 90, 0},      {{true, true}, 250, 200},
    {{false, true}, 0, 270},    {{false, true}, 90, 180},   {{false, true}, 250, 20},
};

TEST(DirectionOnDisc, TurnsTheSkyAsTheEyepieceShowsIt) {
    for (const TurnCase& c : TurnCases) {
        SCOPED_TRACE(testing::Message() << "north up " << c.orientation.northUp << ", mirrored " << c.orientation.mirrored
                                        << ", position angle " << c.positionAngle);
        EXPECT_LT(AngleApart(ScreenAngle(DirectionOnDisc(c.positionAngle, c.orientation)), c.screenAngle), 1e-9);
    }
}

TEST(DirectionOnDisc, PutsMarsNorthPoleWhereMarsNowsDiscDoes) {
    for (const DiscOrientation o : {DiscOrientation{false, false}, DiscOrientation{true, false}, DiscOrientation{false, true},
                                    DiscOrientation{true, true}}) {
        for (double p = 0; p < 360; p += 37) {
            // Tilted toward us, the pole lies on the disc in the direction of P.
            const auto pole = SurfaceProjection({0, 30, p}, o).place({0, 90});
            ASSERT_TRUE(pole);
            EXPECT_LT(AngleApart(ScreenAngle(pole->at), ScreenAngle(DirectionOnDisc(p, o))), 1e-9) << p;
        }
    }
}

double Area(const std::vector<DiscPoint>& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const DiscPoint& a = polygon[i];
        const DiscPoint& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

TEST(PhaseDefectOutline, CoversTheUnlitShareOfTheDiscOnTheSideOfQ) {
    for (const double k : {0.84, 0.9, 0.99, 0.5, 0.3}) {
        const auto outline = PhaseDefectOutline(120, k, {}, 2000);
        ASSERT_FALSE(outline.empty());
        EXPECT_NEAR(Area(outline) / std::numbers::pi, 1 - k, 1e-5) << k;
        // Its middle lies toward Q.
        DiscPoint middle;
        for (const DiscPoint& p : outline) middle.x += p.x, middle.y += p.y;
        EXPECT_LT(AngleApart(ScreenAngle(middle), ScreenAngle(DirectionOnDisc(120, {}))), 1e-6) << k;
        for (const DiscPoint& p : outline) EXPECT_LE(std::hypot(p.x, p.y), 1 + 1e-12);
    }
    EXPECT_TRUE(PhaseDefectOutline(0, 1.0, {}).empty());
}

}  // namespace
}  // namespace kestrane
