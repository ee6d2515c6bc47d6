// The one table of markings: the names an observer aims at and the map the
// pictures draw, checked against each other.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "mars_features.h"

namespace kestrane {
namespace {

TEST(MarsFeatures, RowsAreWholeAndDistinct) {
    std::set<std::string> names;
    for (const MarsFeature& f : Markings()) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_FALSE(f.name.empty());
        EXPECT_TRUE(f.westLongitude >= 0 && f.westLongitude < 360);
        EXPECT_TRUE(f.latitude >= -90 && f.latitude <= 90);
        EXPECT_EQ(f.westLongitude, std::round(f.westLongitude));
        EXPECT_EQ(f.latitude, std::round(f.latitude));
        EXPECT_TRUE(f.contrast >= 0 && f.contrast <= 1);
        EXPECT_TRUE(names.insert(std::string(f.name)).second) << "named twice";
    }
    EXPECT_GE(names.size(), 40u);
}

TEST(MarsFeatures, FindsByName) {
    const struct {
        const char* asked;
        const char* found;  // nullptr: none
    } names[] = {
        {"Syrtis Major", "Syrtis Major"},
        {"syrtis  MAJOR", "Syrtis Major"},
        {"solis-lacus", "Solis Lacus"},
        {"mare  serpentis", "Mare Serpentis"},
        {"ismenius lacus", "Ismenius Lacus"},
        {"Syrtis", nullptr},
        {"", nullptr},
        {"Olympus Mons", nullptr},
        {"Arsia Mons", nullptr},  // a volcano's speck is drawn, but it is no albedo feature to aim at
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.asked);
        const auto f = FindFeature(n.asked);
        ASSERT_EQ(f.has_value(), n.found != nullptr);
        if (f) {
            EXPECT_EQ(f->name, n.found);
        }
    }
}

TEST(MarsFeatures, FindsByPlace) {
    const struct {
        double west, latitude, within;
        const char* found;  // nullptr: none
    } places[] = {
        {359, -4, 5, "Sinus Meridiani"},  // across the wrap at 0/360
        {289, 8, 5, "Syrtis Major"},
        {325, -8, 5, "Sinus Sabaeus"},    // drawn well east of its centre
        {150, -62, 5, "Mare Australe"},   // a far part of the ring round the pole
        {180, -88, 10, nullptr},          // within the reach given only
    };
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << p.west << " W " << p.latitude);
        const auto f = NearestFeature(p.west, p.latitude, p.within);
        ASSERT_EQ(f.has_value(), p.found != nullptr);
        if (f) {
            EXPECT_EQ(f->name, p.found);
        }
    }
}

// Hovering the middle of anything drawn names what is drawn there, and the
// map shows it there: a sea dark, not washed out by a desert drawn over it;
// a desert bright.
TEST(MarsFeatures, EveryDrawnMarkingNamesItselfWhereItIsDrawn) {
    int drawn = 0;
    for (const MarsFeature& f : ClassicalFeatures()) {
        for (const MarkingPart& part : DrawnParts(f)) {
            const MarkingPlace at = PartCentre(f, part);
            SCOPED_TRACE(testing::Message() << f.name << " drawn at " << at.westLongitude << " W " << at.latitude);
            ++drawn;
            const auto named = NearestFeature(at.westLongitude, at.latitude, 1);
            EXPECT_EQ(named ? named->name : "nothing", f.name);
            const double darkness = SurfaceDarkness(at.westLongitude, at.latitude);
            if (f.kind == MarkingKind::DarkArea)
                EXPECT_GE(darkness, 0.8 * f.contrast);
            else
                EXPECT_EQ(darkness, 0.0);
        }
    }
    EXPECT_GE(drawn, 40);
}

TEST(MarsFeatures, DrawnMapIsDarkOnSeasAndBrightOnDeserts) {
    EXPECT_GT(SurfaceDarkness(291, 2), 0.9);    // Syrtis Major
    EXPECT_EQ(SurfaceDarkness(292, -42), 0.0);  // Hellas
    EXPECT_EQ(SurfaceDarkness(180, 80), 0.0);   // no marking near the pole
}

}  // namespace
}  // namespace kestrane
