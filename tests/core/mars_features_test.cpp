// The gazetteer of classical albedo features and the drawn map it sits beside.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mars_features.h"

namespace kestrane {
namespace {

TEST(MarsFeatures, GazetteerRowsAreWholeAndDistinct) {
    std::set<std::string> names;
    for (const MarsFeature& f : ClassicalFeatures()) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_FALSE(f.name.empty());
        EXPECT_TRUE(f.westLongitude >= 0 && f.westLongitude < 360);
        EXPECT_TRUE(f.latitude >= -90 && f.latitude <= 90);
        EXPECT_TRUE(names.insert(std::string(f.name)).second);
    }
    EXPECT_GE(names.size(), 40u);
}

TEST(MarsFeatures, FindsByNameAndByPlace) {
    const struct {
        const char* asked;
        const char* found;  // nullptr: none
    } names[] = {{"Syrtis Major", "Syrtis Major"}, {"syrtis  MAJOR", "Syrtis Major"},
                 {"solis-lacus", "Solis Lacus"},   {"Syrtis", nullptr},
                 {"", nullptr},                    {"Olympus Mons", nullptr}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.asked);
        const auto f = FindFeature(n.asked);
        ASSERT_EQ(f.has_value(), n.found != nullptr);
        if (f) {
            EXPECT_EQ(f->name, n.found);
        }
    }
    // Across the wrap at 0/360 and within the reach given only.
    EXPECT_EQ(NearestFeature(359, -4, 5)->name, "Sinus Meridiani");
    EXPECT_EQ(NearestFeature(289, 8, 5)->name, "Syrtis Major");
    EXPECT_FALSE(NearestFeature(180, -88, 10).has_value());
}

TEST(MarsFeatures, DrawnMapIsDarkOnSeasAndBrightOnDeserts) {
    EXPECT_GT(SurfaceDarkness(291, 2), 0.9);    // Syrtis Major
    EXPECT_EQ(SurfaceDarkness(292, -42), 0.0);  // Hellas
    EXPECT_EQ(SurfaceDarkness(180, 80), 0.0);   // no marking near the pole
}

}  // namespace
}  // namespace kestrane
