#include "rotation_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrane {
namespace {

using Direction = RotationDirection;

TEST(RealTimeFrame, SectorBoundariesAreStrict) {
    const double justAbove = 1e-9;
    const struct {
        double centralMeridian;
        int normal, reverse;
    } cases[] = {
        {0.0, 1, 1},
        {11.25, 1, 1},
        {11.25 + justAbove, 2, 16},
        {69.796594, 4, 14},
        {180.0, 9, 9},
        {348.75, 16, 2},
        {348.75 + justAbove, 1, 1},
        {360.0, 1, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealTimeFrame(c.centralMeridian, Direction::Normal), c.normal) << c.centralMeridian;
        EXPECT_EQ(RealTimeFrame(c.centralMeridian, Direction::Reverse), c.reverse) << c.centralMeridian;
    }
}

TEST(RealTimeFrame, NormalFrameIsTheNearestMultipleOf22AndAHalfDegrees) {
    for (int frame = 1; frame <= FrameCount; ++frame) {
        const double centre = (frame - 1) * 22.5;
        EXPECT_EQ(RealTimeFrame(centre + 11.0, Direction::Normal), frame);
        EXPECT_EQ(RealTimeFrame(std::fmod(centre - 11.0 + 360.0, 360.0), Direction::Normal), frame);
    }
}

TEST(AnimationFrame, StepsAndWrapsAndRecoversFromAnyFrame) {
    const struct {
        int frame;
        int normal, reverse;
    } cases[] = {
        {1, 2, 16}, {2, 3, 1}, {15, 16, 14}, {16, 1, 15}, {0, 1, 16}, {17, 1, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextAnimationFrame(c.frame, Direction::Normal), c.normal) << c.frame;
        EXPECT_EQ(NextAnimationFrame(c.frame, Direction::Reverse), c.reverse) << c.frame;
    }
}

TEST(FrameName, NamesThePictureAndNeverAnotherResource) {
    const struct {
        int frame;
        const char* name;
    } cases[] = {{1, "MARS01"}, {4, "MARS04"}, {10, "MARS10"}, {16, "MARS16"}, {0, "MARS01"}, {17, "MARS01"}};
    for (const auto& c : cases) EXPECT_EQ(FrameName(c.frame).view(), c.name) << c.frame;
}

}  // namespace
}  // namespace kestrane
